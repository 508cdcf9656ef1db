-- In-patient screen: text messages requested for patients; another system sends them.
CREATE TABLE tbOutgoingSMS (
    MessageID    INTEGER      NOT NULL PRIMARY KEY,
    SenderName   VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    CellNum      VARCHAR(20)  COLLATE TSQL NOT NULL,
    EmployeeCode VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    PatientName  VARCHAR(150) COLLATE TSQL NOT NULL DEFAULT '',
    RequestDate  DATETIME     NOT NULL,
    SentDate     DATETIME
);
