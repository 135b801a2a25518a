// Handler of the new-draw entry.
#include "app/principale.h"

#include "app/dialoghi.h"
#include "history/nuovaestrazione.h"

#include <QLineEdit>

#include <array>

void T_PRINCIPALE::ButtonAggiornaClick()
{
    if (!m_dialoghi->Conferma(QStringLiteral("ATTENZIONE, SEI SICURO DI NON AVERLO GIA SALVATO")))
        return;

    std::array<QString, 9> valori;
    for (int i = 3; i <= 11; ++i)
        valori[std::size_t(i - 3)] = EditNumero[i]->text();
    const TNuovaEstrazione nuova = VerificaNuovaEstrazione(EditData->text(), valori);
    if (!nuova.Valida()) {
        m_dialoghi->Messaggio(nuova.Messaggio);
        return;
    }
    if (!m_dialoghi->Conferma(nuova.ConfermaMsg)) {
        m_dialoghi->Messaggio(QStringLiteral("Operazione annullata."));
        return;
    }

    if (!EstrazioniList)
        EstrazioniList = std::make_unique<TListaRighe>();
    // Same bare name that start-up hands to the loader.
    m_dialoghi->Messaggio(AggiungiEstrazione(*EstrazioniList, QStringLiteral("DatiGransorte.csv"),
                                             nuova.NuovaEstrazione));
}
