#pragma once
// UIModel: the four screens of the screen controller, set in the scene. All four are required:
// Validate throws InvalidOperationError naming the first one missing.

#include "engine/core/Ref.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class MenuUIController;
class InGameUIController;
class WinUIController;
class LostUIController;

class UIModel : public ModelBase {
public:
    MenuUIController* GetMenuUIController() const { return _menuUIController.Get(); }
    InGameUIController* GetInGameUIController() const { return _inGameUIController.Get(); }
    WinUIController* GetWinUIController() const { return _winUIController.Get(); }
    LostUIController* GetLostUIController() const { return _lostUIController.Get(); }

    void SetMenuUIController(MenuUIController* controller);
    void SetInGameUIController(InGameUIController* controller);
    void SetWinUIController(WinUIController* controller);
    void SetLostUIController(LostUIController* controller);

    void Validate() const override;

private:
    Engine::Ref<MenuUIController> _menuUIController;
    Engine::Ref<InGameUIController> _inGameUIController;
    Engine::Ref<WinUIController> _winUIController;
    Engine::Ref<LostUIController> _lostUIController;
};

}  // namespace Game
