-- The requirement responses of the attached documents; the subsystem that uses the table gives its other columns.
CREATE TABLE [DA_REQUERIMIENTO] (
    [SECUENCIA] LONG NOT NULL PRIMARY KEY
);
