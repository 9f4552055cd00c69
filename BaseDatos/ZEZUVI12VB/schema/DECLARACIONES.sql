-- One declaration of a declarant for an exercise and period, numbered by SECUENCIA; PERIODO holds the
-- period code. FECHA, HORA and DESTINO stamp its presentation. A new NIF of the declarant carries
-- over to its declarations and, through their own relations, to their operations and rectifications.
CREATE TABLE [DECLARACIONES] (
    [NIF] TEXT(9) NOT NULL,
    [EJERCICIO] LONG NOT NULL,
    [PERIODO] TEXT(2) NOT NULL,
    [SECUENCIA] LONG NOT NULL,
    [SUSTITUTIVA] TEXT(1),
    [CAMBIO_PERIODO] TEXT(1),
    [FECHA] DATETIME,
    [HORA] TEXT(8),
    [DESTINO] TEXT(20),
    CONSTRAINT [PK_DECLARACIONES] PRIMARY KEY ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]),
    CONSTRAINT [FK_DECLARACIONES_DECLARANTES] FOREIGN KEY ([NIF]) REFERENCES [DECLARANTES] ([NIF]) ON DELETE CASCADE
        ON UPDATE CASCADE
);
