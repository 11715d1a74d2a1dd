// The application's title in Qt: it captions the failure box and the
// information box; the main window has its own caption. The rule that makes
// it is in title_rule.h.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace mobconv {

// The running application's title, set once at start-up. Kept apart from
// Qt's application name, which Qt never lets be empty.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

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
