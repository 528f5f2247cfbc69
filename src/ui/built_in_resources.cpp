#include "ui/built_in_resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE names a function of the global namespace.
static void LoadResourceFiles()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(guide);
}

namespace taon {

void LoadBuiltInResources()
{
    static const bool loaded = (LoadResourceFiles(), true);
    (void)loaded;
}

} // namespace taon
