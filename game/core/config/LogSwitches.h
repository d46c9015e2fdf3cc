#pragma once
// The four log switches of the configuration root, read at the moment a line would be written so
// that a change takes effect at the next line. Without a configuration every switch reads off.

namespace Game::LogSwitches {

bool Level();
bool Player();
bool UI();
bool Camera();

}  // namespace Game::LogSwitches
