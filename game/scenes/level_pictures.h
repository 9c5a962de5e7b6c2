#pragma once
// The pictures a level shows, asked for ahead of it. The first level after a
// start would otherwise read (or, on a first start, paint) about twenty of
// them while it is built; the menu asks for them instead, a few per frame once
// it has settled, so Play finds them in memory. Nothing is read twice:
// the art cache keeps what it made for the run.
#include <functional>
#include <vector>

#include "game/content/content.h"

// The side of each block of the stops at both ends of the road (metres).
inline constexpr float kStopBlockSize = 1.2f;

// One request per picture a level on `stage` driven with `vehicle` shows:
// the vehicle, its crates, every kind of pickup, the finish, the ground and
// backdrop of the stage and the level's interface.
std::vector<std::function<void()>> LevelPictures(const VehicleDef& vehicle, const StageDef& stage);

// Adds to the menu the object that asks, in its frames from a fifth of a
// second after it appears (the start-up's frames stay its own), for the
// pictures of the level Play starts with the selected vehicle, and of the
// selected stage's levels; again when the selection changes.
void AddLevelPictureWarmer();

// Adds to a level's scene the object that asks in the same way for the
// pictures of the level after it, with the selected vehicle, when its results
// open: Next into a new stage would otherwise read (or paint) the stage's
// sky, hills and ground while the player waits.
void AddNextLevelPictureWarmer(int level);
