#pragma once
// The six kind classes: Engine::TypeOf<BabyMergeStickman>() and so on are the run-time stickman
// kinds. They are empty until the board gives merge stickmen their behaviour.

#include "game/merge/BaseMergeStickmanController.h"

namespace Game {

class BabyMergeStickman : public BaseMergeStickmanController {};
class FatMergeStickman : public BaseMergeStickmanController {};
class GirlMergeStickman : public BaseMergeStickmanController {};
class ManMergeStickman : public BaseMergeStickmanController {};
class MuscularMergeStickman : public BaseMergeStickmanController {};
class TeenagerMergeStickman : public BaseMergeStickmanController {};

}  // namespace Game
