#pragma once
// Scene n of the game: level n built from assets/levels/NN.json.
void BuildLevelScene(int level);
