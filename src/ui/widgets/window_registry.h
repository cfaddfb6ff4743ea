// The windows the program keeps one of at a time (the account editor, the
// file dialogs, one result window of each report...), found, made and closed
// through the one registry the main window owns, together with the working
// folder the program was started in.
#pragma once

#include <typeindex>
#include <unordered_map>

#include <QPointer>
#include <QString>
#include <QWidget>

namespace morivane {

class WindowRegistry {
public:
    // The folder of this run's own files (the auto-load file, the recovery
    // copy, the import rules); the file dialogs open there for a book
    // without a folder.
    explicit WindowRegistry(QString workingFolder) : workingFolder_(std::move(workingFolder)) {}
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    const QString& workingFolder() const { return workingFolder_; }

    // The window of that kind, shown or hidden; nullptr when there is none.
    // One class may serve several kinds of window, told apart by `which`.
    template <class W>
    W* find(int which = 0) const {
        const auto it = windows_.find(Key{std::type_index(typeid(W)), which});
        return it == windows_.end() ? nullptr : static_cast<W*>(it->second.data());
    }
    // The window of that kind, made by make() when there is none; a window
    // made here is deleted once it is closed.
    template <class W, class Make>
    W* findOrMake(Make&& make, int which = 0) {
        if (W* kept = find<W>(which)) return kept;
        W* made = make();
        made->setAttribute(Qt::WA_DeleteOnClose);
        windows_[Key{std::type_index(typeid(W)), which}] = made;
        return made;
    }
    // The same, shown in front; prepare(window) first sets what it needs
    // (its mode, say).
    template <class W, class Make>
    W* show(Make&& make) {
        return show<W>(std::forward<Make>(make), [](W&) {});
    }
    template <class W, class Make, class Prepare>
    W* show(Make&& make, Prepare&& prepare) {
        W* window = findOrMake<W>(std::forward<Make>(make));
        prepare(*window);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    // Closes the window of that kind, if any, without its own steps for
    // another try: it is gone from here first.
    template <class W>
    void close() {
        W* window = find<W>();
        if (!window) return;
        release(window);
        window->close();
    }
    // From a window's closeEvent: a closed window is no longer the one kept,
    // even before it is deleted.
    void release(const QWidget* window) {
        for (auto& [kind, kept] : windows_)
            if (kept == window) kept = nullptr;
    }

    // The result window placed last, while it is shown; the next one
    // cascades from it.
    QWidget* lastPlaced() const { return lastPlaced_ && lastPlaced_->isVisible() ? lastPlaced_.data() : nullptr; }
    void setLastPlaced(QWidget* window) { lastPlaced_ = window; }

private:
    struct Key {
        std::type_index type;
        int which;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return k.type.hash_code() * 31 + static_cast<std::size_t>(k.which); }
    };
    QString workingFolder_;
    std::unordered_map<Key, QPointer<QWidget>, KeyHash> windows_;
    QPointer<QWidget> lastPlaced_;
};

}  // namespace morivane
