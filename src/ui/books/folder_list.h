// The folder list of the book file dialog: the folders from the root down to
// the one shown, then the folders inside it; activating one shows it.
#pragma once

#include <QListWidget>
#include <QString>

namespace morivane {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Shows the folder; false (and nothing changed) when it is not a folder.
    bool setPath(const QString& folder);

signals:
    void pathChanged(const QString& folder);

protected:
    // Enter opens the folder rather than pressing the window's default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    QString path_;
};

}  // namespace morivane
