/*
 * Opens one calendar day in a detail window and runs a callback inside that window's modal loop.
 * The calendar's range is widened to every date and searched again so the day can be located by
 * its code. A 1 ms timer polls until the detail window is the active modal widget, then stops and
 * calls whileOpen, since AlteraRegistro runs that loop itself.
 */
#include "screens/quota_day_window.h"

#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"

#include <QApplication>
#include <QTimer>

namespace quota {

bool openDayForEditing(TF_CotaEstoqueComercial& calendar, double day,
                       const std::function<void(TF_CotaEstoqueComercialDetalhe&)>& whileOpen) {
    calendar.DataInicial->setDate(QDate(1900, 1, 1));
    calendar.DataFinal->setDate(QDate(9999, 12, 31));
    calendar.B_Localiza->click();
    if (!calendar.MainTable.locate(QStringLiteral("Código"), {day}))
        return false;
    TF_CotaEstoqueComercialDetalhe detail(calendar);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &detail, [&] {
        if (QApplication::activeModalWidget() != &detail)
            return;
        poll.stop();
        whileOpen(detail);
    });
    poll.start(1);
    detail.AlteraRegistro(calendar.MainTable);
    return true;
}

} // namespace quota
