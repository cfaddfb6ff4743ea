// Moving the book between memory and a file, with the questions and messages
// the user sees: opening, saving under a name, overwrite-saving.
#pragma once

#include <functional>
#include <string>

class QString;
class QWidget;

namespace morivane {

class BookSession;
class WindowRegistry;

// Opens the book at the path (asks first when a book is in use). Returns true
// when the book was replaced; on any failure the book stays as it was. The
// windows editing copies of the old book close. When an interrupted save in
// place left a copy of this book, the copy is offered first.
bool openBookAt(BookSession& session, WindowRegistry& windows, const std::string& path, QWidget* parent);
// At start: each copy an interrupted save in place left in the working
// folder, offered in turn; true when one was taken as the book (not saved yet,
// under its own path; the copy goes once it is saved there). Those not taken
// are set aside with the time.
bool offerInterruptedSave(BookSession& session, WindowRegistry& windows, QWidget* parent);
// Saves the book to the path and makes it the current book path on success.
// A failure says why, as the system said it.
bool saveBookAs(BookSession& session, WindowRegistry& windows, const std::string& path, QWidget* parent);
// Overwrite-save to the current path; with no path, shows the book file
// dialog in its save-from-overwrite-save mode.
void overwriteSave(BookSession& session, WindowRegistry& windows, QWidget* parent);
// Writes the book to its path without a question or a success message; a
// failure is told as any save's.
bool saveQuietly(BookSession& session, WindowRegistry& windows, QWidget* parent);

// Before the book is dropped (quit, new book, another book opened): with
// unsaved changes, asks the question with Yes, No and Cancel. Yes saves to the
// book's path (Go), or, without one, shows the save dialog (parented to
// dialogParent) and runs afterSave once that saved (Stop for now); No is Go;
// Cancel and a failed save are Stop. Without unsaved changes nothing is asked
// and the caller asks its own question.
enum class SaveFirst { NotAsked, Go, Stop };
SaveFirst askToSaveFirst(BookSession& session, WindowRegistry& windows, const QString& question, QWidget* parent,
                         QWidget* dialogParent, std::function<void()> afterSave);

}  // namespace morivane
