// Qt's own texts in the user's language: the file dialogs' titles and
// buttons, the standard buttons. The window's own texts are not translated.
#pragma once

class QCoreApplication;

namespace mobconv {

// Installs Qt's translation for the system locale from Qt's translations
// folder; where there is none, Qt's texts stay English.
void LoadQtTranslations(QCoreApplication& application);

}  // namespace mobconv
