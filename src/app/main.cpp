#include <QApplication>
#include <QMainWindow>

#include "core/DataFolders.h"
#include "core/ProcessState.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  kestra::Settings();  // kestra.ini is read before anything else runs
  kestra::ProcessState::Get().SetDataSearchPath(kestra::BuildDataSearchPath());

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Kestra Pro"));
  window.resize(800, 600);
  window.show();
  return app.exec();
}
