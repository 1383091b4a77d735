/*
 * A QFrame form of the progress panel, created as a sibling of the covered widget under the same
 * parent and hidden until used. begin and end nest through depth_: only the outermost begin fits
 * the frame to the covered widget, lays out the label and bar, raises and shows it and takes the
 * wait cursor. Only the last end hides it and drops the cursor. covered_ is a QPointer, so after
 * the covered widget is gone begin leaves the frame's geometry as it was.
 */
#include "screens/quota_progress_panel.h"

#include <QApplication>

namespace quota {

// covered must not be null: its parentWidget is read before anything tests it.
ProgressPanel::ProgressPanel(QWidget* covered)
    : QFrame(covered->parentWidget()), lblAguarde(new QLabel(this)), ProgressBar1(new QProgressBar(this)),
      covered_(covered) {
    setObjectName(QStringLiteral("pnlAguarde"));
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    setAutoFillBackground(true);
    // The rule is tied to the object name so the grey background does not pass on to the label and
    // bar.
    setStyleSheet(QStringLiteral("QFrame#pnlAguarde { background: #E5E5E5; }"));
    lblAguarde->setStyleSheet(QStringLiteral("color: grey; font-size: 32px;"));
    lblAguarde->setAlignment(Qt::AlignCenter);
    hide();
}

void ProgressPanel::begin(Stage first) {
    // Post-increment: the test sees the depth before this call, so a nested begin skips the
    // placing.
    if (depth_++ == 0) {
        if (covered_)
            setGeometry(covered_->geometry());
        lblAguarde->setGeometry(0, 100, width(), 48);
        ProgressBar1->setGeometry(width() / 4, 160, width() / 2, 24);
        raise();
        show();
        cursor_.emplace();
    }
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    stage(first);
}

void ProgressPanel::stage(Stage current) {
    switch (current) {
    case Stage::Loading:
        lblAguarde->setText(tr("Aguarde, carregando os dados ..."));
        break;
    case Stage::PreparingFilters:
        lblAguarde->setText(tr("Aguarde, preparando os filtros dinâmicos ..."));
        break;
    case Stage::FilteringProducts:
        lblAguarde->setText(tr("Aguarde, filtrando os produtos ..."));
        break;
    case Stage::UpdatingProducts:
        lblAguarde->setText(tr("Aguarde, atualizando os produtos ..."));
        break;
    case Stage::StartingImport:
        lblAguarde->setText(tr("Aguarde, iniciando processo de importação... "));
        break;
    }
    // Stepping at the current value repaints so the new text shows at once.
    step(ProgressBar1->value());
}

void ProgressPanel::step(int position) {
    ProgressBar1->setValue(position);
    // The panel repaints; what the user types or clicks waits until the operation is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressPanel::end() {
    // Inner ends only lower the depth; the panel stays up.
    if (--depth_ > 0)
        return;
    hide();
    cursor_.reset();
}

} // namespace quota
