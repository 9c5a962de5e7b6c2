#pragma once
// The interface of a level: counters, distance bar, fuel gauge, speed gauges,
// pedals, the results panel and the pause menu, under the object "Canvas".
// The results' window and the pause menu's window are made when each first
// opens: most builds (every Restart and Next) never show them.
void BuildLevelInterface();
