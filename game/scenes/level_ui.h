#pragma once
// The interface of a level: counters, distance bar, fuel gauge, speed gauges,
// pedals, the results panel and the pause menu, under the object "Canvas".
void BuildLevelInterface();
