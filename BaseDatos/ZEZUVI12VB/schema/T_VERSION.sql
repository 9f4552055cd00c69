-- The design's version: its largest NUMERO, raised by every change of this template's design.
CREATE TABLE [T_VERSION] (
    [NUMERO] LONG NOT NULL PRIMARY KEY
);
