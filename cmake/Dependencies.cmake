# Third-party libraries, all from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

if(STICKFLING_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(STICKFLING_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
