#include "app/application.h"
#include "app/game.h"
#include "app/state.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    auto* game = new TGameF;
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->showMinimized();
    app.exec();
    return 0;
}
