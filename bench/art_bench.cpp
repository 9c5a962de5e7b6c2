// What painting the game's pictures costs: the whole set from an empty cache
// (paid once at start-up), and the raster primitives underneath it.
#include <benchmark/benchmark.h>

#include "game/art/art_shape.h"
#include "game/art/game_art.h"
#include "game/art/raster.h"
#include "game/content/content.h"
#include "platform/core/log.h"

namespace {

void BM_WholeArtSet(benchmark::State& state) {
  const GameContent& content = Content();
  for (auto _ : state) {
    ClearGameArtCache();
    auto all = AllGameArt(content);
    benchmark::DoNotOptimize(all.data());
  }
  ClearGameArtCache();
}
BENCHMARK(BM_WholeArtSet)->Unit(benchmark::kMillisecond);

void BM_VehicleBody(benchmark::State& state) {
  const VehicleDef& v = Content().vehicles.back();
  for (auto _ : state) {
    ClearGameArtCache();
    benchmark::DoNotOptimize(VehicleBodySprite(v).get());
  }
  ClearGameArtCache();
}
BENCHMARK(BM_VehicleBody)->Unit(benchmark::kMillisecond);

void BM_CircleMask256(benchmark::State& state) {
  const ArtShape circle = ArtShape::Circle({128, 128}, 120);
  for (auto _ : state) benchmark::DoNotOptimize(circle.Mask(256, 256).Area());
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_CircleMask256);

void BM_PolygonMask256(benchmark::State& state) {
  const ArtShape star = ArtShape::Star({128, 128}, 120, 50, 12);
  for (auto _ : state) benchmark::DoNotOptimize(star.Mask(256, 256).Area());
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_PolygonMask256);

void BM_FillGradient256(benchmark::State& state) {
  Raster r(256, 256);
  const CoverageMask mask = ArtShape::Circle({128, 128}, 120).Mask(256, 256);
  const RasterPaint paint =
      RasterPaint::Radial({100, 100}, 160, engine::Color{1, 1, 1, 1}, engine::Color{0.2f, 0.4f, 0.9f, 1});
  for (auto _ : state) r.Fill(mask, paint);
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_FillGradient256);

}  // namespace
