-- The boxes of a model's printed form and the print counters that fill them.
CREATE TABLE [PARTIDAS MAESTRO] (
    [MODELO] TEXT(10) NOT NULL,
    [PARTIDA] TEXT(10) NOT NULL,
    [CONTADOR] LONG,
    [DES_CAS] TEXT(255),
    [DES_EUS] TEXT(255),
    CONSTRAINT [PK_PARTIDAS_MAESTRO] PRIMARY KEY ([MODELO], [PARTIDA])
);
