// The folder list of the book file dialog.
#include "ui/books/folder_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

namespace morivane {

namespace {

constexpr int kPathRole = Qt::UserRole;

QString indent(int depth) { return QString(depth * 2, QLatin1Char(' ')); }

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The path is taken out as a string of its own, because setPath() refills the list and
        // deletes this item.
        setPath(item->data(kPathRole).toString());
    });
}

bool FolderList::setPath(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return false;
    // Made absolute and cleaned so that "/a/../b" and "/b" compare equal and do not pass for a
    // change.
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    const bool changed = clean != path_;
    path_ = clean;
    // Filled before the signal, so listeners find the new path and rows in place; the same folder
    // is refilled too, without a signal.
    fill();
    if (changed) emit pathChanged(path_);
    return true;
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        setPath(currentItem()->data(kPathRole).toString());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderList::fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain of folders from the root down to the one shown.
    QStringList chain;
    for (QDir d(path_);; ) {
        chain.prepend(d.absolutePath());
        // "/a/b" gives the chain "/", "/a", "/a/b". A failing cdUp() also ends the walk, which
        // would otherwise repeat the same folder forever.
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& p : chain) {
        // The root has no file name, so its path stands in as the label.
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(open, indent(depth++) + name, this);
        item->setData(kPathRole, p);
    }
    // Set while the chain is all the list holds, so the last row is the folder shown.
    setCurrentRow(count() - 1);

    const QDir here(path_);
    const QStringList inside =
        here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : inside) {
        // The depth now equals the chain's length, one level below the folder shown: inside "/a/b"
        // it is 3, six spaces.
        auto* item = new QListWidgetItem(closed, indent(depth) + name, this);
        item->setData(kPathRole, here.filePath(name));
    }
}

}  // namespace morivane
