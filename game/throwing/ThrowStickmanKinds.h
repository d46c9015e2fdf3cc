#pragma once
// The six kinds of thrown stickmen. They add nothing to the base: the class is the kind, and the
// object template gives each its body, data and views.

#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

class BabyThrowController final : public BaseThrowStickmanController {};
class FatThrowController final : public BaseThrowStickmanController {};
class GirlThrowController final : public BaseThrowStickmanController {};
class ManThrowController final : public BaseThrowStickmanController {};
class MuscularThrowController final : public BaseThrowStickmanController {};
class TeenagerThrowController final : public BaseThrowStickmanController {};

}  // namespace Game
