#pragma once

#include "store/prices_file.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sv::testing {

// A stand-in for stockvane-priceserver's import and export, keeping to their contract:
// import reports "progress DONE TOTAL" on its error output and its report on standard output,
// exits 1 with a one-line message on refusal (a path with "refuse" in it), and runs until
// stopped for a path with "slow" in it; export writes the prices file kept beside the script.
// Every call's arguments go to "calls" beside it, one line each.
class FakePriceTools {
  public:
    testing::TempFolder folder;

    explicit FakePriceTools(const std::vector<std::string>& shares = {"ALPHA", "BETA"}) {
        EXPECT_TRUE(savePricesFile(folder.path(), makeStore(shares)));
        const std::filesystem::path script = folder / "stockvane-priceserver";
        std::ofstream(script) << R"(#!/bin/sh
here=$(dirname "$0")
echo "$*" >> "$here/calls"
command=$1
shift
case "$command" in
import)
  for path in "$@"; do
    case "$path" in
      *refuse*) echo "stockvane-priceserver: $path: line 3: the close 0 is not a price" >&2; exit 1 ;;
    esac
  done
  echo "progress 0 3" >&2
  : > market.db
  for path in "$@"; do
    case "$path" in *slow*) exec sleep 60 ;; esac
  done
  echo "progress 1 3" >&2
  echo "progress 3 3" >&2
  echo "Read 3 files: 2 shares, 750 market days up to 2020-11-26."
  echo "Median price of the last day: 120.25"
  ;;
export)
  while [ $# -gt 0 ]; do
    if [ "$1" = "--out" ]; then cp "$here/stockvane.dat" "$2"; fi
    shift
  done
  echo "Exported 2 shares (0 delisted) as of 2020-11-26 to stockvane.dat"
  ;;
*) echo "stockvane-priceserver: unknown command $command" >&2; exit 2 ;;
esac
)";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // The arguments of every call so far, one line each.
    QString calls() const {
        QFile file(QString::fromStdString((folder / "calls").string()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace sv::testing
