#pragma once
// Scene 0: the menu.
void BuildMenuScene();
