#include <ostream>

#include "app/commands.h"

namespace morivane::cli {

int runBalance(Args, Streams io) {
    io.err << "この機能はまだ使えません。\n";
    return kFailed;
}

int runLedger(Args, Streams io) {
    io.err << "この機能はまだ使えません。\n";
    return kFailed;
}

int runPl(Args, Streams io) {
    io.err << "この機能はまだ使えません。\n";
    return kFailed;
}

int runBs(Args, Streams io) {
    io.err << "この機能はまだ使えません。\n";
    return kFailed;
}

}  // namespace morivane::cli
