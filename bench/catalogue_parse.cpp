// The song catalogue parsed from its table: 10,000 rows made by repeating the
// packed catalogue's rows (bench/data/catalogue_10000.csv), so the same file can
// be timed with Python's csv module for comparison:
//   python3 -m timeit -s "import csv" "list(csv.reader(open('bench/data/catalogue_10000.csv', newline='')))"
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/catalogue/store_data_parser.h"
#include "platform/csv_reader.h"

namespace {

const std::string& Table() {
  static const std::string text = [] {
    std::ifstream in(TILEFALL_BENCH_DATA "/catalogue_10000.csv", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

void BM_CatalogueParse(benchmark::State& state) {
  const std::string& text = Table();
  size_t songs = 0;
  for (auto _ : state) {
    auto result = tilefall::TryParseStoreData(text);
    songs = result.storeData ? result.storeData->listAllSongs.size() : 0;
    benchmark::DoNotOptimize(result);
  }
  state.counters["songs"] = static_cast<double>(songs);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CatalogueParse)->Unit(benchmark::kMillisecond);

// The cell reader alone: what Python's csv.reader does.
void BM_CatalogueCsvCells(benchmark::State& state) {
  const std::string& text = Table();
  size_t cells = 0;
  for (auto _ : state) {
    cells = 0;
    tilefall::CSVReader::LoadFromString(text, [&](int32_t, const std::vector<std::string>& line) { cells += line.size(); });
    benchmark::DoNotOptimize(cells);
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_CatalogueCsvCells)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The cells as views into the table: the reader's part of the catalogue parse.
void BM_CatalogueCsvViews(benchmark::State& state) {
  const std::string& text = Table();
  size_t cells = 0;
  for (auto _ : state) {
    cells = 0;
    tilefall::CSVReader::ReadRecords(text, [&](int32_t, std::span<const std::string_view> line) { cells += line.size(); });
    benchmark::DoNotOptimize(cells);
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_CatalogueCsvViews)->Unit(benchmark::kMillisecond);
}  // namespace
