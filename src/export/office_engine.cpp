/*
 * Runs LibreOffice as a hidden child process with a profile folder of its own and drives it
 * through UNO over a named pipe. Impl holds the process, the connection and a watchdog thread.
 * Workbooks and sheets are thin proxies that send their edits through Impl::guard, which limits
 * the time of the work and turns engine failures into SpreadsheetErrors. A run goes from start()
 * through openTemplate(), filling and copying to saveAs() or print(), and ends in stop(), which
 * ends the process and removes the profile. A workbook refers to the engine that opened it, so it
 * must be destroyed before that engine.
 */
#include "export/office_engine.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <list>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ref.hxx>
#include <rtl/ustring.hxx>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellJustifyMethod.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/PrintJobEvent.hpp>
#include <com/sun/star/view/PrintableState.hpp>
#include <com/sun/star/view/XPrintJobBroadcaster.hpp>
#include <com/sun/star/view/XPrintJobListener.hpp>
#include <com/sun/star/view/XPrintable.hpp>

extern char** environ;

namespace morivane {

namespace css = com::sun::star;
using rtl::OString;
using rtl::OUString;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kCannotStart = "表計算エンジン（LibreOffice）を起動できませんでした。";
const std::string kEngineLost = "表計算エンジンが途中で終了したため、出力を完了できませんでした。";
const std::string kEngineHung = "表計算エンジンが応答しなくなったため、出力を中止しました。";

// The length is passed on its own, so the view need not end in a zero byte.
OUString u(std::string_view s) { return OUString(s.data(), static_cast<sal_Int32>(s.size()), RTL_TEXTENCODING_UTF8); }
std::string utf8(const OUString& s) {
    const OString o = OUStringToOString(s, RTL_TEXTENCODING_UTF8);
    return std::string(o.getStr(), static_cast<std::size_t>(o.getLength()));
}

// A file URL from a path, byte by byte: the engine reads the escapes as UTF-8.
OUString fileUrl(const fs::path& path) {
    // Letters, digits and "/-._~" stay as they are and other bytes become %XX, so "/tmp/表" ends in
    // "%E8%A1%A8" and a space becomes "%20". The loop variable is unsigned because a signed byte
    // above 127 would give a negative index into hex.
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

css::beans::PropertyValue prop(const char* name, Any value) {
    css::beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = std::move(value);
    return p;
}

Sequence<css::beans::PropertyValue> props(std::initializer_list<css::beans::PropertyValue> list) {
    return Sequence<css::beans::PropertyValue>(list.begin(), static_cast<sal_Int32>(list.size()));
}

// Builds a black line. BorderLine2 measures widths in hundredths of a millimetre, so 26 is 0.26 mm
// and 35 is 0.35 mm.
css::table::BorderLine2 line(sal_Int16 style, sal_uInt32 width) {
    css::table::BorderLine2 l;
    l.Color = 0;
    l.LineStyle = style;
    l.LineWidth = width;
    l.OuterLineWidth = static_cast<sal_Int16>(width);
    return l;
}

// The bootstrap of our own side, made once per process.
Reference<css::uno::XComponentContext> localContext(const fs::path& programFolder) {
    // The mutex makes the first use from several threads create a single context. The program
    // folder of that first successful call holds for the whole process; later calls get the same
    // context whatever folder they pass. If the bootstrap throws, the context stays empty and the
    // next call tries again.
    static std::mutex mutex;
    static Reference<css::uno::XComponentContext> context;
    std::lock_guard lock(mutex);
    if (!context.is()) {
        // A write to an engine that just died must fail, not end this program.
        struct sigaction current {};
        // SIGPIPE is ignored only while it still has its default action, so a handler installed by
        // the program is left in place.
        if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGPIPE, SIG_IGN);
        // The bootstrap variable has to be set before the context is created, because the creation
        // reads it to find the UNO libraries and types of this installation.
        rtl::Bootstrap::set(u("URE_BOOTSTRAP"), u("vnd.sun.star.pathname:" + (programFolder / "fundamentalrc").string()));
        context = cppu::defaultBootstrap_InitialComponentContext();
    }
    return context;
}

// The process id keeps running processes apart, the counter keeps calls within one process apart,
// and the random part keeps a name from matching one left by an earlier process that had the same
// id. saveAs() uses the same names for its temporary files.
std::string uniquePipeName() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    return "morivane_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd());
}

// Remembers whether a print job reported failure, abort or a spooling failure; other states are
// ignored. The events come in from the engine on a thread of the UNO bridge while print() waits,
// hence the atomic flag. The object is reference counted, so it must be held by a Reference and
// never deleted directly.
class PrintListener : public cppu::WeakImplHelper1<css::view::XPrintJobListener> {
public:
    void SAL_CALL printJobEvent(const css::view::PrintJobEvent& event) override {
        if (event.State == css::view::PrintableState_JOB_FAILED || event.State == css::view::PrintableState_JOB_ABORTED ||
            event.State == css::view::PrintableState_JOB_SPOOLING_FAILED)
            failed = true;
    }
    void SAL_CALL disposing(const css::lang::EventObject&) override {}
    std::atomic<bool> failed{false};
};

}  // namespace

// The state of one engine, from launch to removal of its profile. stop() has to run before this
// object is destroyed: it joins the watchdog, and destroying a std::thread that is still joinable
// ends the program. Both the constructor's failure path and the destructor of OfficeEngine see to
// that.
struct OfficeEngine::Impl {
    OfficeEngineOptions options;
    // Empty until start() has really created the folder, so stop() removes only a folder made by
    // this engine.
    fs::path profile;
    std::string pipe;
    // Process id of the engine and also the id of its process group; -1 until spawn() succeeds. It
    // keeps its value after the process has ended, so childRunning() has to be asked whether the
    // engine is alive.
    pid_t child = -1;
    // True once waitpid has collected the current child. From then on the id must not be waited
    // for again, and status holds how the process ended.
    bool reaped = false;
    // Set when the first connection succeeds. stop() uses it to decide whether the engine gets
    // time to exit by itself.
    bool connected = false;
    int status = 0;

    // A watchdog ends an engine that does not come back from a call in time:
    // the blocked call then fails like one to a crashed engine.
    std::atomic<pid_t> watchedGroup{0};
    std::atomic<std::int64_t> deadline{0};  // steady clock ticks; 0 = no call running
    // Never reset once set: the engine has been killed, so guard() refuses all further work at
    // once and close() makes no more calls.
    std::atomic<bool> hung{false};
    std::atomic<bool> ending{false};
    std::thread watchdog;
    // Nesting level of guard(). It is a plain int, so work on one engine must come from one thread
    // at a time.
    int depth = 0;

    void startWatchdog() {
        // Wakes every 50 ms and compares the clock with the deadline, so a hung call is ended up
        // to about 50 ms late. The flag is set before the kill, because the blocked call may fail
        // the moment the process dies and guard() must then already see that it hung. Killing the
        // negative id reaches the whole process group, including helpers started by the engine.
        // Clearing the deadline makes it fire once per armed limit.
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
    // Starts or replaces the time limit. There is a single deadline, so a second arm() overrides
    // the first; storing 0 switches it off.
    void arm(std::chrono::milliseconds limit) {
        deadline = (Clock::now() + limit).time_since_epoch().count();
    }
    Reference<css::uno::XComponentContext> remote;
    Reference<css::frame::XComponentLoader> loader;
    std::list<Reference<css::lang::XComponent>> documents;  // closed at the end

    bool childRunning() {
        // Asks without blocking and records the end of the process as a side effect. start()
        // relies on this to have a valid exit status as soon as false comes back for a child that
        // was spawned.
        if (child <= 0 || reaped) return false;
        if (::waitpid(child, &status, WNOHANG) == child) reaped = true;
        return !reaped;
    }

    // Launches the engine in a process group of its own, listening on the pipe and using the
    // private profile. The argument and environment strings are built before the fork, because the
    // watchdog thread already runs and the child of a threaded process should do little more than
    // plain system calls before execve. argv and envp point into args and envText, so those
    // vectors must not change after the pointers are taken.
    void spawn() {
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
        // An inherited LC_ALL is dropped rather than followed by a second one, since which of two
        // equal names wins depends on the reader.
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "LC_ALL=", 7) != 0) envText.emplace_back(*e);
        envText.emplace_back("LC_ALL=C.UTF-8");
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        // The id is taken before the fork so that the child can compare it with its own parent
        // afterwards.
        const pid_t parent = ::getpid();
        // Parent and child both call setpgid, so the group exists whichever of them runs first and
        // a kill by group id finds it. The child restores SIGPIPE because an ignored signal stays
        // ignored across execve. It also asks to be killed when its parent dies; Linux ties this
        // to the thread that forked, so the thread that constructs the engine must outlive it.
        const pid_t pid = ::fork();
        if (pid < 0) throw SpreadsheetError(kCannotStart);
        if (pid == 0) {
            ::setpgid(0, 0);
            ::signal(SIGPIPE, SIG_DFL);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the parent died before the death signal was requested, that signal never comes.
            // The child then already has another parent, and this check makes it exit instead of
            // living on alone.
            if (::getppid() != parent) ::_exit(127);
            // Standard input and output go to /dev/null so the engine cannot mix its messages into
            // the program's own. Closing all descriptors from 3 up, this one included, keeps files
            // and sockets of the program from staying open in the engine.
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
        // start() may call spawn() again after a restart, so the flags are set anew here and the
        // watchdog follows the new group.
        child = pid;
        reaped = false;
        watchedGroup = pid;
    }

    // Profiles left by a process that was killed before it could remove them.
    static void removeAbandonedProfiles() {
        // The error code form makes an unreadable temporary folder give an empty loop instead of
        // an exception, so the cleanup cannot stop the start.
        std::error_code ec;
        const std::string prefix = "morivane-office-";
        for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            // Named "morivane-office-<pid>-XXXXXX" by start().
            char* end = nullptr;
            // Reads the owner from the name: "morivane-office-4321-Ab12Cd" gives 4321 with end at
            // the following '-'. A name without digits there, with an id of 0 or less, or without
            // the dash is left alone.
            const long owner = std::strtol(name.c_str() + prefix.size(), &end, 10);
            if (owner <= 0 || end == name.c_str() + prefix.size() || *end != '-') continue;
            // Signal 0 sends nothing and just tests whether the process exists. Only ESRCH proves
            // that the owner is gone; a refusal for lack of permission means that it runs under
            // another user, so its folder stays. Profiles of other engines in this process are
            // kept too, since this process exists.
            if (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
        }
    }

    // Prepares the profile, launches the engine and tries to connect until it answers. It throws
    // kCannotStart for a missing program, a failed bootstrap, an engine that ends early or a
    // timeout, and leaves whatever it had created by then for stop() to clear away.
    void start() {
        if (::access(options.program.c_str(), X_OK) != 0) throw SpreadsheetError(kCannotStart);
        Reference<css::uno::XComponentContext> local;
        try {
            local = localContext(options.program.parent_path());
        } catch (const css::uno::Exception&) {
            throw SpreadsheetError(kCannotStart);
        }
        removeAbandonedProfiles();
        // The process id in the name is what removeAbandonedProfiles() later reads. mkdtemp writes
        // the final characters over the X's in place, so it gets the string's own buffer.
        std::string folder = (fs::temp_directory_path() / ("morivane-office-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(folder.data())) throw SpreadsheetError(kCannotStart);
        profile = folder;
        pipe = uniquePipeName();

        // The watchdog must run before the first resolve, which can block inside the pipe without
        // returning.
        startWatchdog();
        // A resolve that never returns is caught by the watchdog.
        arm(options.startTimeout + std::chrono::seconds(5));
        const auto resolver = css::bridge::UnoUrlResolver::create(local);
        const OUString url = u("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext");
        // The loop's own limit comes five seconds before the watchdog's. With a startTimeout of 60
        // seconds, an engine that merely refuses connections is given up after about 60 seconds,
        // and a resolve that blocks is cut off at about 65. Restarts do not extend either limit.
        const auto startDeadline = Clock::now() + options.startTimeout;
        int restarts = 0;
        spawn();
        for (;;) {
            try {
                // Fails with NoConnectException as long as the engine does not listen yet, which
                // is normal during its launch and simply leads to another try. Any other UNO
                // failure drops a half made connection first, so the next round starts clean from
                // the resolver.
                remote.set(resolver->resolve(url), UNO_QUERY_THROW);
                loader.set(css::frame::Desktop::create(remote), UNO_QUERY_THROW);
                connected = true;
                // Connected: the start limit is switched off, and from here on guard() sets a
                // limit for each piece of work.
                deadline = 0;
                return;
            } catch (const css::connection::NoConnectException&) {
            } catch (const css::uno::Exception&) {
                remote.clear();
            }
            if (!childRunning()) {
                // A fresh profile makes the first run end with 81 once it is set up.
                if (WIFEXITED(status) && WEXITSTATUS(status) == 81 && restarts++ < 3) {
                    spawn();
                    continue;
                }
                throw SpreadsheetError(kCannotStart);
            }
            // The engine is alive but still not reachable; stop() will end it.
            if (Clock::now() > startDeadline) throw SpreadsheetError(kCannotStart);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Ends the engine whatever state it is in; never throws.
    void stop() noexcept {
        // Gives the polite part of the shutdown 30 seconds in all. If a close or terminate call
        // blocks longer, the watchdog kills the engine and the call fails into the catch blocks
        // below.
        arm(std::chrono::seconds(30));
        try {
            // A dead or hung engine gets no more calls. Each document is closed in a try block of
            // its own, so one that fails does not keep the others open or prevent terminate().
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
        // The proxies are released before the process is waited for and killed, whichever way the
        // calls above ended.
        documents.clear();
        loader.clear();
        remote.clear();
        // After a connection the engine has up to ten seconds to exit by itself; without one it is
        // killed straight away. The kill of the group is sent even when the engine has already
        // gone, since helpers may still be running.
        if (child > 0) {
            // An engine that never answered is not waited for.
            const auto until = Clock::now() + (connected ? std::chrono::seconds(10) : std::chrono::seconds(0));
            while (childRunning() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Whatever the engine started in its group goes with it.
            ::kill(-child, SIGKILL);
            // Collects the killed process so that no zombie stays behind, and repeats the wait
            // when a signal interrupts it.
            if (!reaped) {
                while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
                }
                reaped = true;
            }
        }
        // The watchdog is stopped after the process is gone, because until then it must be able to
        // break a blocked call. joinable() is false when start() failed before the thread was
        // created.
        deadline = 0;
        watchedGroup = 0;
        ending = true;
        if (watchdog.joinable()) watchdog.join();
        // Last of all, since a running engine would still write into its profile. Errors are
        // ignored; a folder that remains is picked up by a later start once this process has
        // ended.
        if (!profile.empty()) {
            std::error_code ec;
            fs::remove_all(profile, ec);
        }
    }

    // Runs a piece of UNO work and turns every engine failure into a message.
    template <class F>
    auto guard(F&& work, const std::string& what) -> decltype(work()) {
        // After a hang the engine has been killed, so new work fails at once with the same message
        // instead of running into a lost connection.
        if (hung) throw SpreadsheetError(kEngineHung);
        // Only the outermost piece of work is timed.
        struct Depth {
            // arm() runs when depth goes from 0 to 1 and the deadline is cleared when it returns
            // to 0, also when the work throws. A nested guard(), such as rename() inside
            // copySheetAfter(), therefore shares the limit of the outer one and does not get new
            // time.
            Impl& impl;
            explicit Depth(Impl& i) : impl(i) {
                if (impl.depth++ == 0) impl.arm(impl.options.callTimeout);
            }
            ~Depth() {
                if (--impl.depth == 0) impl.deadline = 0;
            }
        } depthGuard(*this);
        try {
            return work();
        } catch (const SpreadsheetError&) {
            // Messages already written for the user, also those of a nested guard(), pass through
            // unchanged.
            throw;
        } catch (const css::lang::DisposedException&) {
            // The bridge reports a closed connection this way, whether the engine crashed or the
            // watchdog killed it; the flag tells the two apart.
            throw SpreadsheetError(hung ? kEngineHung : kEngineLost);
        } catch (const css::uno::Exception&) {
            // The order matters: a killed engine is no longer running either, so the hang is
            // checked before the lost process. Only when the engine is still alive does the
            // caller's own text describe the failure.
            if (hung) throw SpreadsheetError(kEngineHung);
            if (!childRunning()) throw SpreadsheetError(kEngineLost);
            throw SpreadsheetError(what.empty() ? "表計算エンジンでエラーが起きました。" : what);
        }
    }

    // Must be called inside guard(), which provides the time limit and translates exceptions.
    // AsTemplate opens a new untitled document from the file, so later changes do not touch the
    // template; the other mode opens the file itself read-only. The result may be null, and
    // callers have to allow for that. A document that was opened is listed so that stop() can
    // close it.
    Reference<css::lang::XComponent> load(const fs::path& path, bool asTemplate) {
        const auto args = props({
            prop("Hidden", Any(true)),
            prop(asTemplate ? "AsTemplate" : "ReadOnly", Any(true)),
            prop("MacroExecutionMode", Any(sal_Int16(0))),  // never run a template's macros
            prop("UpdateDocMode", Any(sal_Int16(0))),       // never update links
        });
        Reference<css::lang::XComponent> doc =
            loader->loadComponentFromURL(fileUrl(path), u("_blank"), 0, args);
        if (doc.is()) documents.push_back(doc);
        return doc;
    }

    // Takes the document off the list first, so stop() does not close it a second time. UNO errors
    // are swallowed because the destructor of a workbook ends up here.
    void close(const Reference<css::lang::XComponent>& doc) {
        documents.remove(doc);
        if (hung) return;
        // Inside guard() the limit already running stays in force; a call from outside, as from a
        // workbook's destructor, gets 30 seconds of its own.
        if (depth == 0) arm(std::chrono::seconds(30));
        try {
            Reference<css::util::XCloseable> c(doc, UNO_QUERY);
            if (c.is()) c->close(true);
        } catch (const css::uno::Exception&) {
        }
        if (depth == 0) deadline = 0;
    }
};

namespace {

class OfficeWorkbook;

// One sheet of an OfficeWorkbook. Rows and columns count from 1 in its interface and from 0 in
// UNO, and the conversion happens here. It holds a reference to its workbook, whose guard() its
// calls go through, so it must not be used after the workbook is gone.
class OfficeSheet : public Sheet {
public:
    OfficeSheet(OfficeWorkbook& book, Reference<css::sheet::XSpreadsheet> sheet)
        : book_(book), sheet_(std::move(sheet)) {}

    std::string name() const override;
    void rename(const std::string& name) override;
    void write(int row, int column, const CellBlock& block) override;
    void align(const CellRange& range, HorizontalAlignment alignment) override;
    void format(const CellRange& range, CellFormat format) override;
    void merge(const CellRange& range) override;
    void drawBorders(const std::vector<CellRange>& ranges, BorderKind kind) override;
    void clearRowsFrom(int firstRow) override;
    void addSheetLink(int row, int column, const std::string& targetSheet, const std::string& text) override;

    const Reference<css::sheet::XSpreadsheet>& uno() const { return sheet_; }

private:
    Reference<css::table::XCellRange> range(const CellRange& r) const {
        // UNO takes the column before the row and includes both ends, so the cell A1, which is {1,
        // 1, 1, 1} here, becomes (0, 0, 0, 0).
        return sheet_->getCellRangeByPosition(r.firstColumn - 1, r.firstRow - 1, r.lastColumn - 1, r.lastRow - 1);
    }
    Reference<css::beans::XPropertySet> props(const CellRange& r) const {
        return Reference<css::beans::XPropertySet>(range(r), UNO_QUERY_THROW);
    }

    OfficeWorkbook& book_;
    Reference<css::sheet::XSpreadsheet> sheet_;
};

// An open document together with a list of its sheets. The list mirrors the order of the sheets in
// the document: whatever adds or removes a sheet must change both, or sheet(n) would return a
// proxy for the wrong sheet.
class OfficeWorkbook : public Workbook {
public:
    OfficeWorkbook(OfficeEngine::Impl& engine, Reference<css::lang::XComponent> doc, fs::path templatePath)
        : engine_(engine), doc_(std::move(doc)), templatePath_(std::move(templatePath)) {
        // Throws when the document is not a spreadsheet; openTemplate() checks this beforehand to
        // give a better message. If anything in this constructor throws, the destructor does not
        // run and the document stays on the engine's list until stop().
        document_.set(doc_, UNO_QUERY_THROW);
        // Filled in bulk: no row heights fitted after every call (the rows keep
        // the template's heights; shrunk texts need no taller rows) and no undo
        // kept. Both cost more than the filling itself on a workbook of many sheets.
        Reference<css::beans::XPropertySet> settings(doc_, UNO_QUERY_THROW);
        settings->setPropertyValue(u("IsAdjustHeightEnabled"), Any(false));
        settings->setPropertyValue(u("IsUndoEnabled"), Any(false));
        Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i)
            sheets_.emplace_back(*this, Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(i), UNO_QUERY_THROW));
    }
    ~OfficeWorkbook() override {
        // The sheet proxies go before the document they belong to is closed.
        sheets_.clear();
        engine_.close(doc_);
    }

    int sheetCount() const override { return static_cast<int>(sheets_.size()); }
    Sheet& sheet(int n) override { return at(n); }

    // Copies sheet n, counted from 1, to the place right after it. For n = 2 the source has index
    // 1 in the document, the copy is inserted at index 2, and the list gets its new element at the
    // same offset. The returned reference stays valid when further sheets are added.
    Sheet& copySheetAfter(int n, const std::string& name) override {
        OfficeSheet& source = at(n);
        return guard([&]() -> Sheet& {
            Reference<css::container::XIndexAccess> index(document_->getSheets(), UNO_QUERY_THROW);
            const OUString sourceName = Reference<css::container::XNamed>(source.uno(), UNO_QUERY_THROW)->getName();
            // A free placeholder first: the engine silently keeps a name it refuses.
            const OUString placeholder = u("morivane-copy-" + std::to_string(++copies_));
            document_->getSheets()->copyByName(sourceName, placeholder, static_cast<sal_Int16>(n));
            auto pos = sheets_.begin();
            std::advance(pos, n);
            auto& added = *sheets_.emplace(
                pos, *this, Reference<css::sheet::XSpreadsheet>(index->getByIndex(n), UNO_QUERY_THROW));
            // Without a name the copy is called after its source with a number, so the first copy
            // of "A" becomes "A (2)". A refused name makes rename() throw.
            added.rename(name.empty() ? utf8(sourceName) + " (" + std::to_string(copies_ + 1) + ")" : name);
            return added;
        });
    }

    void saveAs(const fs::path& targetPath) override;
    void print(Sheet& sheet) override;

    template <class F>
    auto guard(F&& work, const std::string& what = {}) -> decltype(work()) {
        return engine_.guard(std::forward<F>(work), what);
    }
    sal_Int32 groupedNumberFormat() {
        // Looks the format up once per document and keeps its key. queryKey returns -1 when the
        // document does not have the format yet, and then it is added. The fixed en-US locale
        // makes the code mean the same whatever locale the document has.
        if (groupedFormat_ < 0) {
            Reference<css::util::XNumberFormatsSupplier> supplier(doc_, UNO_QUERY_THROW);
            const auto formats = supplier->getNumberFormats();
            const css::lang::Locale locale(u("en"), u("US"), OUString());
            groupedFormat_ = formats->queryKey(u("#,##0"), locale, false);
            if (groupedFormat_ < 0) groupedFormat_ = formats->addNew(u("#,##0"), locale);
        }
        return groupedFormat_;
    }
    Reference<css::lang::XMultiServiceFactory> factory() const {
        return Reference<css::lang::XMultiServiceFactory>(doc_, UNO_QUERY_THROW);
    }
    OfficeEngine::Impl& engine() { return engine_; }

private:
    OfficeSheet& at(int n) {
        // Sheet numbers run from 1 to sheetCount(); anything else throws with the template's file
        // name, because a template with too few sheets is a likely cause.
        if (n < 1 || n > sheetCount())
            throw SpreadsheetError("テンプレート「" + templatePath_.filename().string() + "」にシート" + std::to_string(n) +
                                   "がありません。");
        auto it = sheets_.begin();
        std::advance(it, n - 1);
        return *it;
    }

    OfficeEngine::Impl& engine_;
    Reference<css::lang::XComponent> doc_;
    Reference<css::sheet::XSpreadsheetDocument> document_;
    fs::path templatePath_;
    // A list rather than a vector, since callers keep Sheet references while copies are inserted
    // between the elements.
    std::list<OfficeSheet> sheets_;  // in sheet order; stable addresses
    sal_Int32 groupedFormat_ = -1;
    int copies_ = 0;
};

std::string OfficeSheet::name() const {
    return book_.guard([&] { return utf8(Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->getName()); });
}

void OfficeSheet::rename(const std::string& name) {
    // One text serves both ways to fail: the engine throws, or it accepts the call and keeps the
    // old name, which the comparison below finds.
    const std::string refused = "シート名「" + name + "」を付けられませんでした。";
    book_.guard([&] {
        Reference<css::container::XNamed> named(sheet_, UNO_QUERY_THROW);
        named->setName(u(name));
        if (utf8(named->getName()) != name) throw SpreadsheetError(refused);
    }, refused);
}

// Writes the block with its top left cell at row and column. The first row sets the width: shorter
// rows are filled up with default cells and longer ones are cut, because setDataArray demands a
// rectangle of exactly the size of the target range. All this is prepared outside guard(), so the
// time limit covers just the engine's part. An empty block or an empty first row writes nothing.
void OfficeSheet::write(int row, int column, const CellBlock& block) {
    if (block.empty() || block.front().empty()) return;
    const auto height = static_cast<sal_Int32>(block.size());
    const auto width = static_cast<sal_Int32>(block.front().size());
    Sequence<Sequence<Any>> data(height);
    auto* rows = data.getArray();
    // Grouped numbers get their format through one call on all their cells,
    // gathered as runs down each column.
    std::vector<css::table::CellRangeAddress> numberRuns;
    std::map<sal_Int32, std::size_t> openRun;  // column -> index of its run ending on the row above
    for (sal_Int32 r = 0; r < height; ++r) {
        rows[r].realloc(width);
        auto* cells = rows[r].getArray();
        for (sal_Int32 c = 0; c < width; ++c) {
            const Cell& cell = c < static_cast<sal_Int32>(block[r].size()) ? block[r][c] : Cell{};
            switch (cell.kind) {
            case Cell::Kind::Text: cells[c] <<= u(cell.text); break;
            case Cell::Kind::Integer:
            // UNO cell values are doubles, so whole numbers are exact up to 9007199254740992 (2 to
            // the power of 53).
            case Cell::Kind::GroupedNumber: cells[c] <<= static_cast<double>(cell.number); break;
            }
            const sal_Int32 sheetRow = row - 1 + r, sheetColumn = column - 1 + c;
            if (cell.kind == Cell::Kind::GroupedNumber) {
                const auto open = openRun.find(sheetColumn);
                // A run grows while the next number lies directly below it. For a block at row 5
                // with grouped numbers in its rows 0, 1 and 3, the sheet rows are 4, 5 and 7,
                // which gives the runs 4 to 5 and 7 to 7. A new run replaces the old one as the
                // column's open run.
                if (open != openRun.end() && numberRuns[open->second].EndRow == sheetRow - 1) {
                    numberRuns[open->second].EndRow = sheetRow;
                } else {
                    css::table::CellRangeAddress a;
                    // The real sheet index needs a call to the engine, so it is filled in later
                    // inside guard().
                    a.Sheet = 0;
                    a.StartColumn = a.EndColumn = sheetColumn;
                    a.StartRow = a.EndRow = sheetRow;
                    openRun[sheetColumn] = numberRuns.size();
                    numberRuns.push_back(a);
                }
            }
        }
    }
    book_.guard([&] {
        const auto target = range({row, column, row + height - 1, column + width - 1});
        Reference<css::sheet::XCellRangeData>(target, UNO_QUERY_THROW)->setDataArray(data);
        if (numberRuns.empty()) return;
        // Read at the time of writing and not stored, because copies inserted before this sheet
        // shift its index.
        const sal_Int16 sheetIndex =
            Reference<css::sheet::XCellRangeAddressable>(target, UNO_QUERY_THROW)->getRangeAddress().Sheet;
        for (auto& a : numberRuns) a.Sheet = sheetIndex;
        Reference<css::sheet::XSheetCellRangeContainer> ranges(
            book_.factory()->createInstance(u("com.sun.star.sheet.SheetCellRanges")), UNO_QUERY_THROW);
        // The last argument tells the container not to merge the ranges it is given.
        ranges->addRangeAddresses(Sequence<css::table::CellRangeAddress>(numberRuns.data(),
                                                                         static_cast<sal_Int32>(numberRuns.size())),
                                  false);
        Reference<css::beans::XPropertySet>(ranges, UNO_QUERY_THROW)
            ->setPropertyValue(u("NumberFormat"), Any(book_.groupedNumberFormat()));
    });
}

void OfficeSheet::align(const CellRange& r, HorizontalAlignment alignment) {
    book_.guard([&] {
        const auto p = props(r);
        if (alignment == HorizontalAlignment::Center) {
            p->setPropertyValue(u("HoriJustify"), Any(css::table::CellHoriJustify_CENTER));
        } else {
            // Every alignment other than Center becomes distributed: the block justification alone
            // would be ordinary justified text, and the method turns it into even spreading across
            // the cell.
            p->setPropertyValue(u("HoriJustify"), Any(css::table::CellHoriJustify_BLOCK));
            p->setPropertyValue(u("HoriJustifyMethod"), Any(css::table::CellJustifyMethod::DISTRIBUTE));
        }
    });
}

void OfficeSheet::format(const CellRange& r, CellFormat f) {
    book_.guard([&] {
        const auto p = props(r);
        switch (f) {
        case CellFormat::ShrinkToFit: p->setPropertyValue(u("ShrinkToFit"), Any(true)); break;
        case CellFormat::Indent: p->setPropertyValue(u("ParaIndent"), Any(sal_Int16(200))); break;  // level 1 in .xls
        case CellFormat::VerticalCenter:
            p->setPropertyValue(u("VertJustify"), Any(css::table::CellVertJustify2::CENTER));
            break;
        }
    });
}

void OfficeSheet::merge(const CellRange& r) {
    book_.guard([&] { Reference<css::util::XMergeable>(range(r), UNO_QUERY_THROW)->merge(true); });
}

// The Is...Valid flags decide which lines are applied; a line whose flag is not set stays as it is
// on the sheet. ThinTop and DoubleBottom therefore change just the one outer edge of each range,
// while HairlineAll also sets the lines between the cells.
void OfficeSheet::drawBorders(const std::vector<CellRange>& ranges, BorderKind kind) {
    css::table::TableBorder2 border;
    switch (kind) {
    case BorderKind::HairlineAll: {
        const auto hair = line(css::table::BorderLineStyle::SOLID, 1);
        border.TopLine = border.BottomLine = border.LeftLine = border.RightLine = hair;
        border.HorizontalLine = border.VerticalLine = hair;
        border.IsTopLineValid = border.IsBottomLineValid = border.IsLeftLineValid = border.IsRightLineValid = true;
        border.IsHorizontalLineValid = border.IsVerticalLineValid = true;
        break;
    }
    case BorderKind::ThinTop:
        border.TopLine = line(css::table::BorderLineStyle::SOLID, 26);
        border.IsTopLineValid = true;
        break;
    case BorderKind::DoubleBottom:
        border.BottomLine = line(css::table::BorderLineStyle::DOUBLE_THIN, 35);
        border.IsBottomLineValid = true;
        break;
    }
    book_.guard([&] {
        if (ranges.empty()) return;
        if (ranges.size() == 1) {
            props(ranges.front())->setPropertyValue(u("TableBorder2"), Any(border));
            return;
        }
        // One call for all the ranges: the border goes round each range on its own.
        const sal_Int16 sheetIndex =
            Reference<css::sheet::XCellRangeAddressable>(sheet_, UNO_QUERY_THROW)->getRangeAddress().Sheet;
        Sequence<css::table::CellRangeAddress> addresses(static_cast<sal_Int32>(ranges.size()));
        auto* a = addresses.getArray();
        for (const auto& r : ranges)
            *a++ = css::table::CellRangeAddress(sheetIndex, r.firstColumn - 1, r.firstRow - 1, r.lastColumn - 1,
                                                r.lastRow - 1);
        Reference<css::sheet::XSheetCellRangeContainer> all(
            book_.factory()->createInstance(u("com.sun.star.sheet.SheetCellRanges")), UNO_QUERY_THROW);
        all->addRangeAddresses(addresses, false);
        Reference<css::beans::XPropertySet>(all, UNO_QUERY_THROW)->setPropertyValue(u("TableBorder2"), Any(border));
    });
}

// Empties the rows from firstRow to the end of the sheet over its full width. The flags name
// contents and notes only, so formats, borders and merged cells of the form stay. A firstRow
// beyond the last row leaves nothing to do.
void OfficeSheet::clearRowsFrom(int firstRow) {
    book_.guard([&] {
        Reference<css::table::XColumnRowRange> all(sheet_, UNO_QUERY_THROW);
        const sal_Int32 rows = all->getRows()->getCount();
        const sal_Int32 columns = all->getColumns()->getCount();
        if (firstRow > rows) return;
        const auto target = sheet_->getCellRangeByPosition(0, firstRow - 1, columns - 1, rows - 1);
        using namespace css::sheet::CellFlags;
        Reference<css::sheet::XSheetOperation>(target, UNO_QUERY_THROW)
            ->clearContents(VALUE | DATETIME | STRING | FORMULA | ANNOTATION);
    });
}

void OfficeSheet::addSheetLink(int row, int column, const std::string& targetSheet, const std::string& text) {
    book_.guard([&] {
        // The sheet name is put in quotes with quotes inside it doubled, so that spaces and signs
        // in a name do not break the address: A'B gives "#'A''B'.A1".
        std::string quoted = "'";
        for (const char ch : targetSheet) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        quoted += "'";
        Reference<css::beans::XPropertySet> field(book_.factory()->createInstance(u("com.sun.star.text.TextField.URL")),
                                                  UNO_QUERY_THROW);
        field->setPropertyValue(u("URL"), Any(u("#" + quoted + ".A1")));
        field->setPropertyValue(u("Representation"), Any(u(text)));
        Reference<css::text::XText> cellText(sheet_->getCellByPosition(column - 1, row - 1), UNO_QUERY_THROW);
        // Removes the old text of the cell, which would otherwise stay next to the link.
        cellText->setString(OUString());
        // The cell takes a field only at one of its own cursors.
        const auto cursor = cellText->createTextCursor();
        cellText->insertTextContent(Reference<css::text::XTextRange>(cursor, UNO_QUERY_THROW),
                                    Reference<css::text::XTextContent>(field, UNO_QUERY_THROW), false);
    });
}

// Writes a copy in the Excel 97 format whatever the extension of the target is. storeToURL does
// not tie the open document to the new file, so the workbook can be filled further and saved
// again. The checks come first, so that the common obstacles get a message of their own before the
// engine does any work.
void OfficeWorkbook::saveAs(const fs::path& targetPath) {
    std::error_code ec;
    const fs::path target = fs::absolute(targetPath, ec).lexically_normal();
    const std::string shown = targetPath.string();
    const std::string cannot = "「" + shown + "」に保存できませんでした。保存先のフォルダと書き込みの許可を確かめてください。";
    if (fs::is_directory(target, ec))
        throw SpreadsheetError("「" + shown + "」は同じ名前のフォルダがあるため保存できません。");
    const fs::path folder = target.parent_path();
    if (!fs::is_directory(folder, ec)) throw SpreadsheetError(cannot);
    // An office that has the file open keeps a lock file beside it.
    if (fs::exists(folder / (".~lock." + target.filename().string() + "#"), ec))
        throw SpreadsheetError("「" + shown + "」は他のプログラムで開かれているため保存できません。");
    // A rename needs write permission on the folder alone and would replace a write-protected
    // file, so the target's own permission is checked as well.
    if (fs::exists(target, ec) && ::access(target.c_str(), W_OK) != 0) throw SpreadsheetError(cannot);
    if (::access(folder.c_str(), W_OK) != 0) throw SpreadsheetError(cannot);

    // Written beside the target under a temporary name, then renamed over it:
    // a failed save leaves the target as it was.
    const fs::path temporary = folder / (".~morivane-" + uniquePipeName() + ".xls");
    try {
        guard([&] {
            Reference<css::frame::XStorable> storable(doc_, UNO_QUERY_THROW);
            storable->storeToURL(fileUrl(temporary), props({prop("FilterName", Any(u("MS Excel 97"))),
                                                          prop("Overwrite", Any(true))}));
        }, cannot);
        // The engine's word is not enough: the file has to exist before it may replace the target.
        if (!fs::is_regular_file(temporary, ec)) throw SpreadsheetError(cannot);
        // A replaced file keeps its permissions.
        if (const auto old = fs::status(target, ec); fs::is_regular_file(old))
            fs::permissions(temporary, old.permissions(), ec);
        fs::rename(temporary, target, ec);
        if (ec) throw SpreadsheetError(cannot);
    } catch (...) {
        // Reached on any failure, including a refused rename, and takes away the temporary file if
        // it was written.
        fs::remove(temporary, ec);
        throw;
    }
}

// Prints one sheet and gives up the rest of the document: the other sheets are removed for good,
// as undo is off. Afterwards the workbook has this sheet as its number 1, and references to its
// other sheets are no longer valid. The sheet is recognised by its address, so it must come from
// this workbook.
void OfficeWorkbook::print(Sheet& sheet) {
    auto kept = sheets_.begin();
    while (kept != sheets_.end() && &*kept != &sheet) ++kept;
    if (kept == sheets_.end()) throw SpreadsheetError("印刷するシートがありません。");
    const std::string failed = "印刷できませんでした。プリンタの設定を確かめてください。";
    guard([&] {
        // The engine prints the first sheet only: this copy keeps just the one.
        const OUString keep = Reference<css::container::XNamed>(kept->uno(), UNO_QUERY_THROW)->getName();
        const auto names = document_->getSheets()->getElementNames();
        for (const auto& n : names)
            if (n != keep) document_->getSheets()->removeByName(n);
        // Brings the list into line with the document. Erasing list elements leaves the iterator
        // to the kept sheet valid, and its address does not change.
        sheets_.erase(sheets_.begin(), kept);
        sheets_.erase(std::next(sheets_.begin()), sheets_.end());

        Reference<css::view::XPrintable> printable(doc_, UNO_QUERY_THROW);
        OUString printerName;
        for (const auto& p : printable->getPrinter())
            if (p.Name == "Name") p.Value >>= printerName;
        // An engine without a real printer reports no name or the placeholder "Generic Printer".
        // Stopping here gives a clear message before a job is started.
        if (printerName.isEmpty() || printerName == "Generic Printer")
            throw SpreadsheetError("印刷できませんでした。使えるプリンタがありません。");
        // The Reference on the next line owns the object; the plain pointer serves to read the
        // flag after the job and must not be used beyond the life of that Reference.
        auto* events = new PrintListener;
        const Reference<css::view::XPrintJobListener> listener(events);
        Reference<css::view::XPrintJobBroadcaster> broadcaster(doc_, UNO_QUERY);
        if (broadcaster.is()) broadcaster->addPrintJobListener(listener);
        // Wait makes the call return after the job has been handled and not right after it was
        // queued, so the listener can be removed and its flag read next.
        printable->print(props({prop("Wait", Any(true))}));
        if (broadcaster.is()) broadcaster->removePrintJobListener(listener);
        if (events->failed) throw SpreadsheetError(failed);
    }, failed);
}

}  // namespace

OfficeEngine::OfficeEngine(const OfficeEngineOptions& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    try {
        impl_->start();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the process, the watchdog and the
        // profile are cleared away here before the error goes on.
        impl_->stop();
        throw;
    }
}

OfficeEngine::~OfficeEngine() { impl_->stop(); }

pid_t OfficeEngine::processId() const { return impl_->child; }
const fs::path& OfficeEngine::profileFolder() const { return impl_->profile; }

// Opens a fresh untitled document from the template at each call, so several workbooks of one
// template do not affect each other. The returned workbook uses this engine and has to be
// destroyed first.
std::unique_ptr<Workbook> OfficeEngine::openTemplate(const fs::path& templatePath) {
    const std::string name = templatePath.filename().string();
    std::error_code ec;
    if (!fs::is_regular_file(templatePath, ec)) throw SpreadsheetError("テンプレート「" + name + "」が見つかりません。");
    const std::string notWorkbook = "テンプレート「" + name + "」は表計算のブックではありません。";
    return impl_->guard([&]() -> std::unique_ptr<Workbook> {
        const auto doc = impl_->load(templatePath, true);
        Reference<css::sheet::XSpreadsheetDocument> sheets(doc, UNO_QUERY);
        Reference<css::frame::XModel> model(doc, UNO_QUERY);
        OUString filter;
        if (model.is())
            for (const auto& a : model->getArgs())
                if (a.Name == "FilterName") a.Value >>= filter;
        // A text file would open as a sheet through the text import: not a workbook.
        if (!sheets.is() || filter.startsWith("Text") || filter.isEmpty()) {
            // A refused document is closed at once and does not stay open in the engine until
            // stop().
            if (doc.is()) impl_->close(doc);
            throw SpreadsheetError(notWorkbook);
        }
        return std::make_unique<OfficeWorkbook>(*impl_, doc, templatePath);
    }, notWorkbook);
}

// Reads every sheet cell by cell into plain values, with several calls to the engine for each
// cell. The whole read counts as one piece of work under a single callTimeout, so that limit also
// bounds the size of file that can be read.
std::vector<OfficeEngine::ReadSheet> OfficeEngine::readWorkbook(const fs::path& path) {
    return impl_->guard([&] {
        const auto doc = impl_->load(path, false);
        std::vector<ReadSheet> out;
        Reference<css::sheet::XSpreadsheetDocument> document(doc, UNO_QUERY_THROW);
        Reference<css::util::XNumberFormats> formats(
            Reference<css::util::XNumberFormatsSupplier>(doc, UNO_QUERY_THROW)->getNumberFormats());
        Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
            Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
            ReadSheet read;
            read.name = utf8(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
            Reference<css::sheet::XUsedAreaCursor> cursor(sheet->createCursor(), UNO_QUERY_THROW);
            // The cursor first jumps to the start of the used area and then extends to its end, so
            // its range covers the whole area.
            cursor->gotoStartOfUsedArea(false);
            cursor->gotoEndOfUsedArea(true);
            const auto area = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
            // Starts at A1 and not at the first used cell, so that rows[r][c] is always the cell
            // at row r and column c counted from 0. With C3:D4 in use this gives four rows of four
            // cells, the first two rows without content.
            for (sal_Int32 r = 0; r <= area.EndRow; ++r) {
                std::vector<ReadCell> row;
                for (sal_Int32 c = 0; c <= area.EndColumn; ++c) {
                    const auto cell = sheet->getCellByPosition(c, r);
                    ReadCell rc;
                    // The text as displayed, with the number format applied: 1234 with "#,##0"
                    // reads "1,234".
                    rc.shown = utf8(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString());
                    // True for entered numbers; a formula has another content type and counts as
                    // not numeric, even when its result is a number.
                    rc.numeric = cell->getType() == css::table::CellContentType_VALUE;
                    Reference<css::beans::XPropertySet> p(cell, UNO_QUERY_THROW);
                    sal_Int32 key = 0;
                    p->getPropertyValue(u("NumberFormat")) >>= key;
                    OUString code;
                    formats->getByKey(key)->getPropertyValue(u("FormatString")) >>= code;
                    rc.numberFormat = utf8(code);
                    css::table::BorderLine2 bottom, top;
                    p->getPropertyValue(u("BottomBorder2")) >>= bottom;
                    p->getPropertyValue(u("TopBorder2")) >>= top;
                    // A double line is stored as an outer and an inner stroke, so their sum is
                    // taken to cover single and double lines alike.
                    rc.bottomLine = bottom.OuterLineWidth + bottom.InnerLineWidth;
                    rc.bottomStyle = bottom.LineStyle;
                    rc.topLine = top.OuterLineWidth;
                    rc.merged = Reference<css::util::XMergeable>(cell, UNO_QUERY_THROW)->getIsMerged();
                    css::table::CellHoriJustify horizontal = css::table::CellHoriJustify_STANDARD;
                    p->getPropertyValue(u("HoriJustify")) >>= horizontal;
                    rc.horizontal = static_cast<int>(horizontal);
                    sal_Int32 method = 0, vertical = 0;
                    p->getPropertyValue(u("HoriJustifyMethod")) >>= method;
                    p->getPropertyValue(u("VertJustify")) >>= vertical;
                    rc.justifyMethod = method;
                    rc.vertical = vertical;
                    sal_Int16 indent = 0;
                    p->getPropertyValue(u("ParaIndent")) >>= indent;
                    rc.indent = indent;
                    p->getPropertyValue(u("ShrinkToFit")) >>= rc.shrinkToFit;
                    Reference<css::text::XTextFieldsSupplier> fields(cell, UNO_QUERY);
                    if (fields.is()) {
                        const auto e = fields->getTextFields()->createEnumeration();
                        while (e->hasMoreElements()) {
                            Reference<css::beans::XPropertySet> f(e->nextElement(), UNO_QUERY);
                            OUString link;
                            if (f.is() && (f->getPropertyValue(u("URL")) >>= link)) rc.link = utf8(link);
                        }
                    }
                    row.push_back(std::move(rc));
                }
                read.rows.push_back(std::move(row));
            }
            out.push_back(std::move(read));
        }
        // Still inside guard(), so closing shares the time limit of the read.
        impl_->close(doc);
        return out;
    }, "「" + path.string() + "」を読めませんでした。");
}

}  // namespace morivane

namespace morivane {

// Builds a template workbook from a description and writes it straight to target, replacing an
// existing file. Measures are in hundredths of a millimetre, as UNO expects.
void OfficeEngine::writeTemplate(const TemplateDescription& description, const std::filesystem::path& target) {
    impl_->guard([&] {
        const auto doc = impl_->loader->loadComponentFromURL(u("private:factory/scalc"), u("_blank"), 0,
                                                             props({prop("Hidden", Any(true))}));
        impl_->documents.push_back(doc);
        Reference<css::sheet::XSpreadsheetDocument> document(doc, UNO_QUERY_THROW);
        const auto sheets = document->getSheets();
        // The names of the sheets a new document comes with are noted first and removed after the
        // described sheets are in place, because a spreadsheet document cannot be without a sheet.
        const auto original = sheets->getElementNames();
        for (std::size_t i = 0; i < description.sheets.size(); ++i)
            sheets->insertNewByName(u(description.sheets[i].name), static_cast<sal_Int16>(i));
        for (const auto& n : original) sheets->removeByName(n);

        Reference<css::container::XIndexAccess> index(sheets, UNO_QUERY_THROW);
        Reference<css::style::XStyleFamiliesSupplier> styles(doc, UNO_QUERY_THROW);
        Reference<css::container::XNameAccess> pageStyles(styles->getStyleFamilies()->getByName(u("PageStyles")),
                                                          UNO_QUERY_THROW);
        for (std::size_t i = 0; i < description.sheets.size(); ++i) {
            const auto& d = description.sheets[i];
            Reference<css::sheet::XSpreadsheet> sheet(index->getByIndex(static_cast<sal_Int32>(i)), UNO_QUERY_THROW);
            Reference<css::table::XColumnRowRange> columnsRows(sheet, UNO_QUERY_THROW);
            Reference<css::container::XIndexAccess> columns(columnsRows->getColumns(), UNO_QUERY_THROW);
            for (std::size_t c = 0; c < d.columnWidths.size(); ++c)
                Reference<css::beans::XPropertySet>(columns->getByIndex(static_cast<sal_Int32>(c)), UNO_QUERY_THROW)
                    ->setPropertyValue(u("Width"), Any(sal_Int32(d.columnWidths[c])));
            for (const auto& t : d.texts) {
                // A lastColumn at or below column means a single cell. With column 2 and
                // lastColumn 4 the range is B to D, which is merged and centred even when the text
                // does not ask for centring.
                const sal_Int32 last = std::max(t.column, t.lastColumn);
                const auto range = sheet->getCellRangeByPosition(t.column - 1, t.row - 1, last - 1, t.row - 1);
                Reference<css::text::XText>(sheet->getCellByPosition(t.column - 1, t.row - 1), UNO_QUERY_THROW)
                    ->setString(u(t.text));
                Reference<css::beans::XPropertySet> p(range, UNO_QUERY_THROW);
                if (last > t.column) Reference<css::util::XMergeable>(range, UNO_QUERY_THROW)->merge(true);
                if (t.centred || last > t.column)
                    p->setPropertyValue(u("HoriJustify"), Any(css::table::CellHoriJustify_CENTER));
                if (t.bold) {
                    // UNO keeps a separate weight for Asian characters; with CharWeight alone,
                    // Japanese text would not turn bold. 150 is the bold weight.
                    p->setPropertyValue(u("CharWeight"), Any(150.0f));
                    p->setPropertyValue(u("CharWeightAsian"), Any(150.0f));
                }
                // The underline is a border below the whole range and not a text attribute, so it
                // spans merged columns too.
                if (t.underlined) p->setPropertyValue(u("BottomBorder2"), Any(line(css::table::BorderLineStyle::SOLID, 26)));
            }
            // These rows are repeated at the top of every printed page. A value of 2 gives the
            // rows 0 to 1.
            if (d.repeatedRows > 0) {
                Reference<css::sheet::XPrintAreas> areas(sheet, UNO_QUERY_THROW);
                css::table::CellRangeAddress rows;
                rows.Sheet = static_cast<sal_Int16>(i);
                rows.StartRow = 0;
                rows.EndRow = d.repeatedRows - 1;
                areas->setTitleRows(rows);
                areas->setPrintTitleRows(true);
            }
            // Page settings belong to the page style and not to the sheet. Sheets may share a
            // style, which does no harm here because each one sets the same values.
            OUString styleName;
            Reference<css::beans::XPropertySet>(sheet, UNO_QUERY_THROW)->getPropertyValue(u("PageStyle")) >>= styleName;
            Reference<css::beans::XPropertySet> page(pageStyles->getByName(styleName), UNO_QUERY_THROW);
            page->setPropertyValue(u("IsLandscape"), Any(false));
            // A4 upright, 210 by 297 mm.
            page->setPropertyValue(u("Width"), Any(sal_Int32(21000)));
            page->setPropertyValue(u("Height"), Any(sal_Int32(29700)));
            page->setPropertyValue(u("HeaderIsOn"), Any(false));  // the footer keeps the page number
            // One page wide and, through the 0, as many pages high as the rows need: wide forms
            // are scaled down to the paper while long ledgers run on.
            page->setPropertyValue(u("ScaleToPagesX"), Any(sal_Int16(1)));
            page->setPropertyValue(u("ScaleToPagesY"), Any(sal_Int16(0)));
        }
        // Fixed properties, so that the same description makes the same file.
        const auto properties =
            Reference<css::document::XDocumentPropertiesSupplier>(doc, UNO_QUERY_THROW)->getDocumentProperties();
        css::util::DateTime fixed;
        fixed.Year = 2024;
        fixed.Month = 1;
        fixed.Day = 1;
        properties->setAuthor(OUString());
        properties->setModifiedBy(OUString());
        properties->setCreationDate(fixed);
        properties->setModificationDate(fixed);
        properties->setGenerator(u("Morivane"));
        Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)
            ->storeToURL(fileUrl(target), props({prop("FilterName", Any(u("MS Excel 97"))), prop("Overwrite", Any(true))}));
        impl_->close(doc);
    }, "テンプレート「" + target.string() + "」を作れませんでした。");
}

}  // namespace morivane
