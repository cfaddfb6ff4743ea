// Moving the book between memory and a file, with the questions and messages
// the user sees: opening, saving under a name, overwrite-saving.
#pragma once

#include <string>

class QWidget;

namespace morivane {

class BookSession;

// Opens the book at the path (asks first when a book is in use). Returns true
// when the book was replaced; on any failure the book stays as it was.
bool openBookAt(BookSession& session, const std::string& path, QWidget* parent);
// Saves the book to the path and makes it the current book path on success.
bool saveBookAs(BookSession& session, const std::string& path, QWidget* parent);
// Overwrite-save to the current path; with no path, shows the book file
// dialog in its save-from-overwrite-save mode.
void overwriteSave(BookSession& session, QWidget* parent);

}  // namespace morivane
