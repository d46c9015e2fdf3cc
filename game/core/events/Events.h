#pragma once
// The whole event catalogue and the bus channel.

#include "game/core/events/CameraEvents.h"
#include "game/core/events/EventHolder.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/OtherEvents.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/events/TutorialEvents.h"
#include "game/core/events/UIEvents.h"
