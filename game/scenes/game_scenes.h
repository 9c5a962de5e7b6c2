#pragma once
// The game's scenes: scene 0 is the menu, scene n is level n.

// Registers every scene of the game with the engine's scene manager.
void RegisterGameScenes();

// What every run of the game does before its first scene.
void BeginRun();
