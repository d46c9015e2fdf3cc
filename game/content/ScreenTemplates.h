#pragma once
// The screens of the game, built from layout data in content/ui/ (read and checked when the
// templates are registered, so bad data stops the game at start-up naming the file and field):
//
//   "UIController"   the screen controller on the canvas, with the four screens below it, all
//                    hidden; its model names the four screen controllers
//   "MenuScreen", "InGameScreen", "WinScreen", "LostScreen"   one screen each: its controller and
//                    views on the root, its widgets below
//
// The files: Canvas.json (reference size, scaling, sort order) and one file per screen
// (MenuScreen.json, InGameScreen.json, WinScreen.json, LostScreen.json). Every widget of a
// screen file is an object with its place on the canvas, in reference pixels of a 720x1280
// portrait screen:
//
//   rect:    "anchor": [x, y]            a point of the parent (0 to 1 from its bottom left), which
//                                        is also the pivot; or "anchorMin" and "anchorMax" (the
//                                        widget stretches between them; pivot [0.5, 0.5])
//            "pivot": [x, y]             optional
//            "position": [x, y]          optional, the pivot's offset from the anchor point
//            "size": [w, h]              with stretched anchors: the size beyond the anchor box
//   panel:   rect + "color"
//   label:   rect + "fontSize", "color", and optional "text" (static labels, or the first text of
//            a value), "bold", "align" ("Left", "Center", "Right"), "outline" or "shadow":
//            {"color", "distance"}
//   button:  rect + "label" (a label inside the face) and optional "color" (the face), "gradient":
//            [first, second] (top to bottom), "lip": {"color", "border", "depth"}: a frame the
//            size of the rect round the face, thicker at the bottom, as a raised key
//
// Colours are [r, g, b] or [r, g, b, a], each 0 to 1. Unknown fields are errors.

namespace Engine {
class GameEngine;
}

namespace Game {

void RegisterScreenTemplates(Engine::GameEngine& engine);

}  // namespace Game
