-- The municipalities; the subsystem that uses the table gives its other columns.
CREATE TABLE [MUNICIPIOS] (
    [CONTADOR] LONG NOT NULL PRIMARY KEY
);
