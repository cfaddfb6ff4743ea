#include <ostream>

#include "app/commands.h"

namespace morivane::cli {

int runLedgers(Args, Streams io) {
    io.err << "この機能はまだ使えません。\n";
    return kFailed;
}

}  // namespace morivane::cli
