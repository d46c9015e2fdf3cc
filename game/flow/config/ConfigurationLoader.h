#pragma once
// The configuration check at start-up. The app runs it before anything else reads a
// configuration value; a ContentError from it is the one line the app prints before it exits
// with status 2.
//
//   LoadConfiguration(engine)       after the engine is made: every file under content/config of
//                                   a class the configuration lists (the roots, every section's,
//                                   every AddChecked one) loads and validates, the two roots
//                                   (GameConfig and LevelSystem) must exist exactly once each, and
//                                   both are cached for SingletonAsset<T>::Instance(); each section
//                                   the root names is then Configuration::Get<T>().
//   ValidateLevelTemplates(engine)  after game content has registered its object templates:
//                                   every level template LevelSystem names must be registered.

namespace Engine {
class GameEngine;
}

namespace Game {

// Throws the first Engine::ContentError found: no configuration at all ("no content in DIR"), a
// file that is not valid JSON or (named after a class) of another class, a field of the wrong
// type, out of range or unknown, a name of no asset, or a root missing or
// doubled (that error names the content's config folder).
void LoadConfiguration(Engine::GameEngine& engine);
// Throws an Engine::ContentError naming LevelSystem's file and the entry of the first level
// template that is not registered in the engine's TemplateRegistry.
void ValidateLevelTemplates(Engine::GameEngine& engine);

}  // namespace Game
