# The Qt and libpq headers nearly every source of the larger targets includes, compiled once per
# target instead of once per source. ccache still caches the sources built with them: the
# launcher in the top CMakeLists.txt sets the sloppiness precompiled headers need.
# cota_precompile_headers(TARGET CORE|WIDGETS): CORE for the widget-free targets (the engine,
# db, the command line), WIDGETS for the screens and the layers under them.

set(COTA_PCH_CORE
    <QByteArray> <QDate> <QDateTime> <QHash> <QList> <QObject> <QString> <QStringList> <QVariant>
    <libpq-fe.h> <functional> <memory> <optional> <string> <vector>)
set(COTA_PCH_WIDGETS
    ${COTA_PCH_CORE} <QAbstractItemModel> <QAction> <QDialog> <QFrame> <QHeaderView> <QLabel> <QMenu>
    <QTableView> <QWidget>)

option(COTA_PCH "Precompile the common Qt and libpq headers of the larger targets" ON)

function(cota_precompile_headers target kind)
    if(NOT COTA_PCH)
        return()
    endif()
    if(kind STREQUAL "CORE")
        target_precompile_headers(${target} PRIVATE ${COTA_PCH_CORE})
    elseif(kind STREQUAL "WIDGETS")
        target_precompile_headers(${target} PRIVATE ${COTA_PCH_WIDGETS})
    else()
        message(FATAL_ERROR "cota_precompile_headers: CORE or WIDGETS, not ${kind}")
    endif()
endfunction()
