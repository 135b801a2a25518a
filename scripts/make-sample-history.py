#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the sample history data/DatiGransorte.csv: a synthetic history of
three draws a week (Tuesday, Thursday, Saturday) from January 2015, made from
a fixed seed so that it is the same on every machine.

    python3 scripts/make-sample-history.py [--fine AAAA-MM-GG] [--seme N] [FILE]
"""
import argparse
import datetime
import random

GIORNI_DI_ESTRAZIONE = {1, 3, 5}  # Tuesday, Thursday, Saturday


def righe(inizio, fine, seme):
    caso = random.Random(seme)
    giorno = inizio
    anno, concorso = inizio.year, 0
    while giorno <= fine:
        if giorno.weekday() in GIORNI_DI_ESTRAZIONE:
            if giorno.year != anno:
                anno, concorso = giorno.year, 0
            concorso += 1
            numeri = caso.sample(range(1, 91), 7)
            sei, jolly = numeri[:6], numeri[6]
            superstar = caso.randint(1, 90)
            campi = [giorno.strftime("%d/%m/%Y")] + [str(n) for n in sei]
            campi += [str(jolly), str(superstar), str(concorso)]
            yield ";".join(campi)
        giorno += datetime.timedelta(days=1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file", nargs="?", default="data/DatiGransorte.csv")
    parser.add_argument("--fine", default="2026-12-15")
    parser.add_argument("--seme", type=int, default=2015)
    argomenti = parser.parse_args()
    fine = datetime.date.fromisoformat(argomenti.fine)
    testo = ["Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso"]
    testo += righe(datetime.date(2015, 1, 1), fine, argomenti.seme)
    with open(argomenti.file, "wb") as uscita:
        uscita.write(("\r\n".join(testo) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
