#include <ostream>

#include "app/commands.h"

namespace morivane::cli {

int runDump(Args, Streams io) {
    io.err << "この機能はまだ使えません。\n";
    return kFailed;
}

int runImport(Args, Streams io) {
    io.err << "この機能はまだ使えません。\n";
    return kFailed;
}

}  // namespace morivane::cli
