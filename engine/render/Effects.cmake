# The particle effects and animators: playback state the renderer draws from.
target_sources(stickfling_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ParticleEffect.cpp ${CMAKE_CURRENT_LIST_DIR}/Animator.cpp)
