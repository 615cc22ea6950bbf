// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the three windows show fits the room its control gives it, in
// the face and size the windows really get (offscreen and on a real X
// server alike): labels, check boxes, buttons, group-box titles, tabs, menu
// items, the read-only and time fields, and the status panels with the
// longest texts they show.
#include "subtitle/prozor_editor.h"

#include "subtitle/dijalozi_vremena.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

namespace {

class merac {
public:
    // One control and whatever text it shows now.
    void izmeri(QWidget* w)
    {
        if (auto* l = qobject_cast<QLabel*>(w))
            natpis(l);
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            kutija(c);
        else if (auto* b = qobject_cast<QPushButton*>(w))
            dugme_(b);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            grupa(g);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            jezicci(t);
        else if (auto* p = qobject_cast<QLineEdit*>(w))
            polje(p);
        else if (auto* m = qobject_cast<QMenuBar*>(w))
            meni(m, m->actions());
    }
    // Every visible control of a window.
    void izmeri_prozor(QWidget* prozor)
    {
        for (QWidget* w : prozor->findChildren<QWidget*>())
            if (w->isVisibleTo(prozor))
                izmeri(w);
    }
    void meni(QWidget* m, const QList<QAction*>& akcije)
    {
        for (QAction* a : akcije) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QRect r = qobject_cast<QMenuBar*>(m) ? static_cast<QMenuBar*>(m)->actionGeometry(a)
                                                       : static_cast<QMenu*>(m)->actionGeometry(a);
            stane(a->text(), m->fontMetrics().horizontalAdvance(QString(a->text()).remove(QLatin1Char('&'))), r.width(),
                  m->fontMetrics().height(), r.height());
            // A menu not yet shown has the size it will be shown at.
            const QRect ima = m->isVisible() ? m->rect() : QRect(QPoint(), m->sizeHint());
            if (!ima.contains(r))
                problemi << QStringLiteral("stavka \"%1\" izlazi iz menija").arg(a->text());
            if (a->menu())
                meni(a->menu(), a->menu()->actions());
        }
    }

    QStringList problemi;

private:
    void stane(const QString& tekst, int sirina, int ima_sirine, int visina, int ima_visine)
    {
        if (sirina > ima_sirine || visina > ima_visine)
            problemi << QStringLiteral("\"%1\": %2 x %3 px u %4 x %5 px")
                            .arg(tekst)
                            .arg(sirina)
                            .arg(visina)
                            .arg(ima_sirine)
                            .arg(ima_visine);
    }
    // A control lies whole inside its parent, or the parent cuts its text.
    void unutar_roditelja(QWidget* w, const QString& tekst)
    {
        if (w->parentWidget() && !w->isWindow() && !w->parentWidget()->rect().contains(w->geometry()))
            problemi << QStringLiteral("\"%1\" izlazi iz %2").arg(tekst, w->parentWidget()->objectName());
    }

    void natpis(QLabel* l)
    {
        if (l->text().isEmpty())
            return;
        // QLabel's own rule: a framed label without an indent indents by
        // half an "x".
        int uvlaka = l->indent();
        if (uvlaka < 0)
            uvlaka = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        stane(l->text(), l->fontMetrics().horizontalAdvance(l->text()), r.width() - uvlaka, l->fontMetrics().height(),
              r.height());
        unutar_roditelja(l, l->text());
    }
    void kutija(QCheckBox* c)
    {
        QStyleOptionButton o;
        o.initFrom(c);
        o.text = c->text();
        const QRect r = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
        stane(c->text(), c->fontMetrics().horizontalAdvance(c->text()), r.width(), c->fontMetrics().height(),
              r.height());
        unutar_roditelja(c, c->text());
    }
    void dugme_(QPushButton* b)
    {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        // The picture and a 4-pixel gap come before the text.
        const int slika = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        stane(b->text(), slika + b->fontMetrics().horizontalAdvance(b->text()), r.width(),
              std::max(b->fontMetrics().height(), b->icon().isNull() ? 0 : b->iconSize().height()), r.height());
        unutar_roditelja(b, b->text());
    }
    void grupa(QGroupBox* g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.textAlignment = g->alignment();
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        o.lineWidth = 1;
        const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        stane(g->title(), g->fontMetrics().horizontalAdvance(g->title()), r.width(), g->fontMetrics().height(),
              r.height());
        if (!g->rect().contains(r))
            problemi << QStringLiteral("naslov \"%1\" izlazi iz grupe").arg(g->title());
        unutar_roditelja(g, g->title());
    }
    void jezicci(QTabBar* t)
    {
        const int razmak = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
        for (int i = 0; i < t->count(); ++i) {
            const QRect r = t->tabRect(i);
            stane(t->tabText(i), t->fontMetrics().horizontalAdvance(t->tabText(i)), r.width() - razmak,
                  t->fontMetrics().height(), r.height());
            if (!t->rect().contains(r))
                problemi << QStringLiteral("jezicak \"%1\" izlazi iz trake").arg(t->tabText(i));
        }
        unutar_roditelja(t, QStringLiteral("jezicci"));
    }
    void polje(QLineEdit* p)
    {
        QStyleOptionFrame o;
        o.initFrom(p);
        o.lineWidth = p->hasFrame() ? p->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, p) : 0;
        // QLineEdit keeps 2 pixels free on either side of its text.
        const QRect r = p->style()->subElementRect(QStyle::SE_LineEditContents, &o, p) - p->textMargins();
        stane(p->text(), p->fontMetrics().horizontalAdvance(p->text()), r.width() - 4, p->fontMetrics().height(),
              r.height());
        unutar_roditelja(p, p->text());
    }
};

}  // namespace

TEST_F(EditorTest, SvakiNatpisTriProzoraStajeUSvojuKontrolu)
{
    merac m;
    // The menu bar with its menus is one of the window's controls. Both
    // panels in turn, with the longest texts their read-only fields
    // and status panels show for documents up to 9,999,999 entries, and
    // every hint the fields and lists put into the status bar.
    for (QAction* novi : {e->NoviSRT1, e->NoviSUB1}) {
        novi->trigger();
        const bool srt = novi == e->NoviSRT1;
        (srt ? e->poz_listasrt : e->poz_listasub)->postavi_tekst("9999999");
        (srt ? e->poz_memorijesrt : e->poz_memorijesub)->postavi_tekst("9999999");
        (srt ? e->edit_vreme1srt : e->edit_vreme1sub)->postavi_tekst(srt ? "23:59:59,999" : "99999999");
        e->prikazi_memoriju(9999999);
        e->postavi_progres(100);
        e->pokreni_progres();
        e->postavi_progres(100);
        m.izmeri_prozor(e);
        QWidget* panel = srt ? static_cast<QWidget*>(e->grupa_editorsrt) : e->grupa_editorsub;
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(e))
                continue;
            e->poruka_statusa("");
            w->setFocus();
            if (!status(0).empty())
                m.izmeri(e->statusbar->panel(0));
        }
        m.izmeri_prozor(form_obavestenje);
        e->zavrsi_progres();
    }
    for (QMenu* p : {e->PopupMenu1, e->PopupMenu2})
        m.meni(p, p->actions());

    e->podesavanje_opcije1->trigger();
    for (int i = 0; i < opcije->PageControl->count(); ++i) {
        opcije->PageControl->setCurrentIndex(i);
        m.izmeri_prozor(opcije);
    }
    EXPECT_TRUE(m.problemi.isEmpty()) << m.problemi.join(QLatin1Char('\n')).toStdString();
}

// The four dialogs of the Vremena menu, for either kind of document, with
// 7-digit entry numbers and the widest times and frames they offer.
TEST_F(EditorTest, NatpisiDijalogaVremenaStajuUSvojeKontrole)
{
    merac m;
    const auto izmeri = [&m](dijalog_vremena* d) {
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        const qsizetype pre = m.problemi.size();
        m.izmeri_prozor(d);
        for (qsizetype i = pre; i < m.problemi.size(); ++i)
            m.problemi[i].prepend(d->windowTitle() + QStringLiteral(": "));
        delete d;
    };
    const auto pocetak = [](std::int32_t) -> std::int64_t { return -2147483647; };
    for (bool srt : {true, false}) {
        const std::int64_t najdalje = srt ? srt_najkasnije_ms : sub_najmanji_frejm;
        izmeri(new dijalog_pomaka(e, srt, 9999999, 9999999, najdalje));
        izmeri(new dijalog_sinhronizacije(e, srt, 9999999, 9999999, pocetak));
        izmeri(new dijalog_pretvaranja(e, !srt, Tbroj_frejmova{24000, 1001}));
    }
    izmeri(new dijalog_frejmova(e, Tbroj_frejmova{30000, 1001}, Tbroj_frejmova{24000, 1001}));
    EXPECT_TRUE(m.problemi.isEmpty()) << m.problemi.join(QLatin1Char('\n')).toStdString();
}
