// The application's title in Qt: the title rule and the title itself are the
// form's (app/form/title.h); Qt must know it as the application's name too.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace mobconv {

// Sets the title of the form and Qt's application name, once at start-up.
void SetApplicationTitle(const std::string& title);

// The arguments that QApplication gets: the title alone, as argv[0]. The
// program reads no arguments, and the toolkit takes none either: Qt would
// act on its own options (-reverse mirrors the layout, -qwindowtitle
// replaces the caption, -style, -platform and others). Qt names the
// application after argv[0] and captions a window whose title is empty with
// that name on X11; with the title there, an empty title captions the boxes
// with nothing, as it should.
class TitledArguments {
  public:
    explicit TitledArguments(std::string title);
    TitledArguments(const TitledArguments&) = delete;
    TitledArguments& operator=(const TitledArguments&) = delete;

    // What QApplication takes; both stay valid as long as this object.
    int& Count() { return count_; }
    char** Values() { return values_.data(); }

  private:
    std::string title_;
    std::vector<char*> values_;
    int count_ = 0;
};

}  // namespace mobconv
