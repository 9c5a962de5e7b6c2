// What painting the game's pictures costs: the whole set from an empty cache
// (paid once at start-up), the raster primitives underneath it, and reading a
// picture back from the disk cache (as every later start does).
#include <benchmark/benchmark.h>

#include "bench/temp_store.h"
#include "game/art/art_disk_cache.h"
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

// A 1 MB entry (the size of the near hills) read back and checked: the page
// cache holds it, so this is the read's copy and the checksum.
void BM_DiskCacheLoad1MB(benchmark::State& state) {
  bench::TempDir dir;
  ArtDiskCache::Enable(dir.path());
  std::vector<uint8_t> payload(1 << 20);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  ArtDiskCache::Store("picture", "bench", payload);
  for (auto _ : state) {
    auto read = ArtDiskCache::Load("picture", "bench");
    if (!read) return state.SkipWithError("the entry did not read back");
    benchmark::DoNotOptimize(read->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(payload.size()));
  ArtDiskCache::Disable();
}
BENCHMARK(BM_DiskCacheLoad1MB)->Unit(benchmark::kMicrosecond);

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
