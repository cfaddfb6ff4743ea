// The engine's process: started with a profile and a pipe of its own, watched
// while a call runs, and always ended with everything it started.
#include "export/office_engine_impl.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/util/XCloseable.hpp>

extern char** environ;

namespace morivane {

namespace office {

// A file URL from a path, byte by byte: the engine reads the escapes as UTF-8.
OUString fileUrl(const fs::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char ch : fs::absolute(path).lexically_normal().string()) {
        if (std::isalnum(ch) || std::strchr("/-._~", ch)) {
            url += static_cast<char>(ch);
        } else {
            url += '%';
            url += hex[ch >> 4];
            url += hex[ch & 15];
        }
    }
    return u(url);
}

std::string uniquePipeName() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    return "morivane_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd());
}

}  // namespace office

using namespace office;

namespace {

// The bootstrap of our own side, made once per process.
Reference<css::uno::XComponentContext> localContext(const fs::path& programFolder) {
    static std::mutex mutex;
    static Reference<css::uno::XComponentContext> context;
    std::lock_guard lock(mutex);
    if (!context.is()) {
        // A write to an engine that just died must fail, not end this program.
        struct sigaction current {};
        if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGPIPE, SIG_IGN);
        rtl::Bootstrap::set(u("URE_BOOTSTRAP"), u("vnd.sun.star.pathname:" + (programFolder / "fundamentalrc").string()));
        context = cppu::defaultBootstrap_InitialComponentContext();
    }
    return context;
}

// The Unix sockets the system knows, by inode, with the paths they are bound to.
std::vector<std::pair<std::string, std::string>> unixSockets() {
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line);  // the headings
    while (std::getline(table, line)) {
        // Num RefCount Protocol Flags Type St Inode Path
        std::istringstream fields(line);
        std::string num, refs, protocol, flags, type, state, inode, path;
        if (!(fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> path)) continue;
        out.emplace_back(inode, path);
    }
    return out;
}

// Where the engine puts its sockets: /tmp/OSL_PIPE_<uid>_<name>.
std::string socketPrefix() { return "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_"; }

// The paths of the Unix sockets the process listens on: its pipe and its
// single-instance pipe, both named files in /tmp.
std::vector<fs::path> listeningSockets(pid_t pid) {
    std::vector<std::string> inodes;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        if (target.rfind("socket:[", 0) == 0) inodes.push_back(target.substr(8, target.size() - 9));
    }
    std::vector<fs::path> out;
    for (const auto& [inode, path] : unixSockets()) {
        if (path.rfind(socketPrefix(), 0) != 0) continue;
        if (std::find(inodes.begin(), inodes.end(), inode) != inodes.end()) out.emplace_back(path);
    }
    return out;
}

// A fresh profile counts as the first run of a new version, after which the
// engine spends its first seconds testing its drawing: it holds the
// engine's main thread while an output waits. The profile is told it has
// seen this version (any number above it does).
void seedProfile(const fs::path& profile) {
    std::error_code ec;
    fs::create_directories(profile / "user", ec);
    std::ofstream(profile / "user" / "registrymodifications.xcu")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\">"
           "<value>99.9</value></prop></item>\n"
           "</oor:items>\n";
}

// Removes a socket file an engine of this user left: only a socket in
// /tmp of our own name, of this user, that nothing listens on any more.
void removeStaleSocket(const std::string& path, const std::vector<std::pair<std::string, std::string>>& live) {
    if (path.rfind(socketPrefix(), 0) != 0 || path.find('/', socketPrefix().size()) != std::string::npos) return;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) return;
    for (const auto& socket : live)
        if (socket.second == path) return;
    ::unlink(path.c_str());
}

// Gone, or a zombie no one has reaped yet (an engine that outlived us by a moment).
bool processEnded(long pid) {
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A regular file of this user, never through a link.
bool ownFile(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

// What the engine of an ended process left: its sockets, and beside a file it
// was saving its lock file, its temporary files and ours.
void removeLeftoversOf(const fs::path& profile, const std::vector<std::pair<std::string, std::string>>& live) {
    for (const std::string& socket : linesOf(profile / "sockets")) removeStaleSocket(socket, live);
    const auto saving = linesOf(profile / "saving");
    if (saving.size() < 3) return;
    const fs::path folder = saving[0];
    const std::string temporary = saving[1];
    if (temporary.find('/') != std::string::npos || temporary.rfind(".~morivane-", 0) != 0) return;
    std::error_code ec;
    for (const fs::path& p : {folder / (".~lock." + temporary + "#"), folder / temporary})
        if (ownFile(p)) fs::remove(p, ec);
    char* end = nullptr;
    const long engine = std::strtol(saving[2].c_str(), &end, 10);
    if (*end != '\0' || !processEnded(engine)) return;
    const std::string own = "lu" + saving[2];
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(own, 0) == 0 && e.path().extension() == ".tmp" && ownFile(e.path())) fs::remove(e.path(), ec);
    }
}

}  // namespace

void OfficeEngine::Impl::startWatchdog() {
    watchdog = std::thread([this] {
        while (!ending) {
            const auto d = deadline.load();
            if (d != 0 && Clock::now().time_since_epoch().count() > d) {
                hung = true;
                if (const pid_t g = watchedGroup.load(); g > 0) ::kill(-g, SIGKILL);
                deadline = 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

bool OfficeEngine::Impl::childRunning() {
    if (child <= 0 || reaped) return false;
    if (::waitpid(child, &status, WNOHANG) == child) reaped = true;
    return !reaped;
}

void OfficeEngine::Impl::spawn() {
    const std::string programText = options.program.string();
    std::vector<std::string> args = {
        programText, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
        "--nolockcheck", "--nofirststartwizard",
        "--accept=pipe,name=" + pipe + ";urp;StarOffice.ComponentContext",
        "-env:UserInstallation=" + utf8(fileUrl(profile))};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Saving to a Japanese file name needs a UTF-8 locale in the engine.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "TMPDIR=", 7) != 0 &&
            std::strncmp(*e, "MAX_CONCURRENCY=", 16) != 0)
            envText.emplace_back(*e);
    envText.emplace_back("LC_ALL=C.UTF-8");
    // One thread for the engine's own work: a save of many sheets otherwise
    // starts and joins a pool of threads for every sheet it writes, and costs
    // more processor time than it saves on a shared machine.
    envText.emplace_back("MAX_CONCURRENCY=1");
    // The engine's own temporary files go with its profile, also when it is killed.
    std::error_code ec;
    fs::create_directory(profile / "tmp", ec);
    envText.emplace_back("TMPDIR=" + (profile / "tmp").string());
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) throw SpreadsheetError(kCannotStart);
    if (pid == 0) {
        ::setpgid(0, 0);
        ::signal(SIGPIPE, SIG_DFL);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        ::syscall(SYS_close_range, 3U, ~0U, 0U);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    child = pid;
    reaped = false;
    watchedGroup = pid;
}

void OfficeEngine::Impl::removeAbandonedProfiles() {
    std::error_code ec;
    const std::string prefix = "morivane-office-";
    const auto live = unixSockets();
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // Named "morivane-office-<pid>-XXXXXX" by start().
        char* end = nullptr;
        const long owner = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (owner <= 0 || end == name.c_str() + prefix.size() || *end != '-') continue;
        struct stat st {};
        if (!processEnded(owner) || ::lstat(e.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        removeLeftoversOf(e.path(), live);
        fs::remove_all(e.path(), ec);
    }
    // The pipes of ended processes, named after them by uniquePipeName(),
    // even where their profile went long ago.
    const std::string ours = socketPrefix() + "morivane_";
    for (const auto& e : fs::directory_iterator("/tmp", ec)) {
        const std::string path = e.path().string();
        if (path.rfind(ours, 0) != 0) continue;
        char* end = nullptr;
        const long owner = std::strtol(path.c_str() + ours.size(), &end, 10);
        if (end != path.c_str() + ours.size() && *end == '_' && processEnded(owner)) removeStaleSocket(path, live);
    }
}

void OfficeEngine::Impl::recordSockets() {
    bool grew = false;
    for (const fs::path& s : listeningSockets(child))
        if (std::find(sockets.begin(), sockets.end(), s) == sockets.end()) {
            sockets.push_back(s);
            grew = true;
        }
    if (!grew) return;
    std::ofstream out(profile / "sockets", std::ios::trunc);
    for (const fs::path& s : sockets) out << s.string() << '\n';
}

void OfficeEngine::Impl::noteSaving(const fs::path& folder, const std::string& temporaryName) {
    std::ofstream(profile / "saving", std::ios::trunc) << folder.string() << '\n'
                                                        << temporaryName << '\n'
                                                        << child << '\n';
}

void OfficeEngine::Impl::doneSaving() {
    std::error_code ec;
    fs::remove(profile / "saving", ec);
}

void OfficeEngine::Impl::start() {
    if (::access(options.program.c_str(), X_OK) != 0) throw SpreadsheetError(kCannotStart);
    Reference<css::uno::XComponentContext> local;
    try {
        local = localContext(options.program.parent_path());
    } catch (const css::uno::Exception&) {
        throw SpreadsheetError(kCannotStart);
    }
    removeAbandonedProfiles();
    std::string folder = (fs::temp_directory_path() / ("morivane-office-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(folder.data())) throw SpreadsheetError(kCannotStart);
    profile = folder;
    seedProfile(profile);
    pipe = uniquePipeName();

    startWatchdog();
    // A resolve that never returns is caught by the watchdog.
    arm(options.startTimeout + std::chrono::seconds(5));
    const auto resolver = css::bridge::UnoUrlResolver::create(local);
    const OUString url = u("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext");
    const auto startDeadline = Clock::now() + options.startTimeout;
    int restarts = 0;
    spawn();
    for (;;) {
        try {
            remote.set(resolver->resolve(url), UNO_QUERY_THROW);
            loader.set(css::frame::Desktop::create(remote), UNO_QUERY_THROW);
            connected = true;
            recordSockets();
            deadline = 0;
            return;
        } catch (const css::connection::NoConnectException&) {
        } catch (const css::uno::Exception&) {
            remote.clear();
        }
        // Known as soon as they appear: an engine killed while it starts leaves them too.
        if (childRunning()) recordSockets();
        if (!childRunning()) {
            // A fresh profile makes the first run end with 81 once it is set up.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 81 && restarts++ < 3) {
                spawn();
                continue;
            }
            throw SpreadsheetError(kCannotStart);
        }
        if (Clock::now() > startDeadline) throw SpreadsheetError(kCannotStart);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void OfficeEngine::Impl::stop() noexcept {
    arm(std::chrono::seconds(30));
    try {
        if (childRunning() && !hung) {
            for (auto& doc : documents) {
                try {
                    Reference<css::util::XCloseable> c(doc, UNO_QUERY);
                    if (c.is()) c->close(true);
                } catch (...) {
                }
            }
            try {
                Reference<css::frame::XDesktop> desktop(loader, UNO_QUERY);
                if (desktop.is()) desktop->terminate();
            } catch (...) {
            }
        }
    } catch (...) {
    }
    documents.clear();
    loader.clear();
    remote.clear();
    if (child > 0) {
        // An engine that never answered is not waited for.
        const auto until = Clock::now() + (connected ? std::chrono::seconds(10) : std::chrono::seconds(0));
        while (childRunning() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Whatever the engine started in its group goes with it.
        ::kill(-child, SIGKILL);
        if (!reaped) {
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            reaped = true;
        }
    }
    deadline = 0;
    watchedGroup = 0;
    ending = true;
    if (watchdog.joinable()) watchdog.join();
    if (!profile.empty()) {
        std::error_code ec;
        fs::remove_all(profile, ec);
    }
    // Its pipe may be there before the engine is known to listen on it.
    const auto live = unixSockets();
    if (!pipe.empty()) removeStaleSocket(socketPrefix() + pipe, live);
    for (const auto& s : sockets) removeStaleSocket(s.string(), live);
}

OfficeEngine::OfficeEngine(const OfficeEngineOptions& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    try {
        impl_->start();
    } catch (...) {
        impl_->stop();
        throw;
    }
}

OfficeEngine::~OfficeEngine() { impl_->stop(); }

pid_t OfficeEngine::processId() const { return impl_->child; }
bool OfficeEngine::usable() const {
    return impl_->connected && !impl_->hung && !impl_->lost && impl_->childRunning();
}
const fs::path& OfficeEngine::profileFolder() const { return impl_->profile; }

}  // namespace morivane
