// The application's title in Qt: the title rule and the title itself are the
// form's (app/form/title.h); Qt must know it as the application's name too.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace mobconv {

// Sets the title of the form and Qt's application name, once at start-up.
void SetApplicationTitle(const std::string& title);

// The program's arguments for QApplication with argv[0] replaced by the
// title. Qt names the application after argv[0] and captions a window whose
// title is empty with that name on X11; with the title in its place, an empty
// title captions the boxes with nothing, as it should.
class TitledArguments {
  public:
    TitledArguments(int argc, char** argv, std::string title);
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
