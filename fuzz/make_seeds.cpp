// Writes the starting corpus of each fuzz target, made the way the tests make their inputs:
// fuzz_seeds OUTDIR [YAHOO_FILES...] writes OUTDIR/<target>/<n> for every target.
#include "fuzz_store.h"
#include "portfolio/demo_portfolio.h"
#include "portfolio/portfolio_file.h"
#include "store/prices_file.h"
#include "update/day_content.h"
#include "update/price_answer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

void writeSeeds(const fs::path& folder, const std::vector<std::string>& seeds) {
    fs::create_directories(folder);
    for (std::size_t k = 0; k < seeds.size(); ++k)
        std::ofstream(folder / ("seed-" + std::to_string(k)), std::ios::binary) << seeds[k];
}

std::string text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> pricesFiles() {
    sv::PriceStore two;
    two.appendShare("DELIST");
    two.appendShare("LIVE");
    two.delistedCount = 1;
    return {text(sv::serialisePrices(sv::PriceStore{})), text(sv::serialisePrices(two)),
            text(sv::serialisePrices(sv::fuzzing::fuzzStore()))};
}

// Two days after the fuzz store's latest: corrections, a leaver and new names on the first
// (one of them returning), a plain day on the second.
std::vector<std::string> answers() {
    const sv::PriceStore store = sv::fuzzing::fuzzStore();
    sv::DayContent first;
    first.corrections = {{0, 99}, {3, 0x8005}};
    first.leavers = {1};
    first.newNames = {"GONE", "NEWCO"};
    for (int k = 0; k < 7; ++k)
        first.prices.push_back(static_cast<sv::PackedPrice>(10 + k));
    sv::DayContent second;
    for (int k = 0; k < 7; ++k)
        second.prices.push_back(static_cast<sv::PackedPrice>(20 + k));
    const sv::PackedDate latest = store.marketDates[sv::DayCount - 1];
    const std::vector<sv::AnswerDay> days = {
        {static_cast<sv::PackedDate>(latest + 3),
         sv::compressDayBlock(sv::encodeDayContent(first))},
        {static_cast<sv::PackedDate>(latest + 4),
         sv::compressDayBlock(sv::encodeDayContent(second))},
    };
    return {sv::encodePriceAnswer(days), sv::encodePriceAnswer({days[0]}),
            sv::encodeStatusAnswer(0), sv::encodeStatusAnswer(253)};
}

std::vector<std::string> quotesFiles() {
    return {"name,price\nALPHA,12.5\nBRAVO PLC,7\nC\xC2\xA3,\n",
            "\xEF\xBB\xBFName , Price\r\n\r\nA,10\r\nB,20.75\r\n", "A,1\nB,16383.75\nC,0.25\n"};
}

void put(Bytes& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putName(Bytes& out, const std::string& name) {
    const std::string slot = (name + "         ").substr(0, 9);
    out.insert(out.end(), slot.begin(), slot.end());
}

// A portfolio in each layout: the current one as the demo makes it, the short one (a
// 3-bit column map, records without No. Held) and the oldest one without a header.
std::vector<std::string> portfolioFiles() {
    const sv::PriceStore store = sv::fuzzing::fuzzStore();
    const Bytes current = sv::serialisePortfolio(sv::demoPortfolio(store, 4, {})).value();
    Bytes older;
    put(older, 0b110'101'100'011'010'001'000, 4);
    for (const char* name : {"ALPHA", "CHARLIE"}) {
        putName(older, name);
        put(older, 250, 2);
        put(older, 27741, 2);
    }
    Bytes oldest{9};
    putName(oldest, "DELTA");
    put(oldest, 321, 2);
    return {text(current), text(older), text(oldest)};
}

// The first lines of each downloaded file: both layouts and their quirks, small enough for
// many runs a second.
std::vector<std::string> yahooFiles(const std::vector<std::string>& paths) {
    constexpr int Lines = 60;
    std::vector<std::string> seeds;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::string seed;
        std::string line;
        for (int k = 0; k < Lines && std::getline(in, line); ++k)
            seed += line + "\n";
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

// Small price packs and closes files as investors download or export them.
std::vector<std::string> importAsciiFiles() {
    return {
        "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>,<OPENINT>\r\n"
        "BP.UK,D,20240102,000000,470,472,468,470.25,100,0\r\n"
        "BP.UK,W,20240105,000000,470,472,468,471,100,0\r\n",
        "AZN,20240102,1,1,1,104.1234,7\nAZN,20240103,1,1,1,0.0012,7\nVOD.L,20240103,1,1,1,-1,7"};
}

std::vector<std::string> importClosesFiles() {
    return {"date,name,close\r\n2024-01-02,\"BT.A\",120.5\r\n2024-01-03,TSCO.L,301.75\r\n",
            "2024-01-02,tsco,300\n\n2024-01-03,\"A B\",0\n2024-01-04,X,abc",
            "Date,Open,High,Low,Close,Adj Close,Volume\n2020-11-26,1,1,1,36.455,1,1\n"};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: fuzz_seeds OUTDIR [YAHOO_FILES...]\n";
        return 2;
    }
    const fs::path out = argv[1];
    writeSeeds(out / "prices_file", pricesFiles());
    writeSeeds(out / "price_answer", answers());
    writeSeeds(out / "quotes_csv", quotesFiles());
    writeSeeds(out / "portfolio_file", portfolioFiles());
    writeSeeds(out / "yahoo_file", yahooFiles({argv + 2, argv + argc}));
    writeSeeds(out / "import_ascii", importAsciiFiles());
    writeSeeds(out / "import_closes", importClosesFiles());
    return 0;
}
