#include "framework/ads/promo/reward_panel.h"
