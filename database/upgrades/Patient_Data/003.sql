-- Statements and account reports: the history of an admission's account settings, kept whatever
-- saves them. Kind 'B': the cash-basis flag changed; 'C': a cost centre was closed or reopened.
-- ClosedCentres lists the centres closed after the change.
CREATE TABLE tbPatientAccountHistory (
    HistoryID     INTEGER     NOT NULL PRIMARY KEY,
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL,
    Kind          VARCHAR(1)  COLLATE TSQL NOT NULL CHECK (Kind IN ('B', 'C')),
    ChangeDate    DATETIME    NOT NULL,
    CashBasis     BIT         NOT NULL DEFAULT 0,
    ClosedCentres VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    CreditLine    MONEY       NOT NULL DEFAULT 0,
    Remarks       VARCHAR(500) COLLATE TSQL NOT NULL DEFAULT ''
);
CREATE INDEX ixPatientAccountHistory ON tbPatientAccountHistory (IDNum, ChangeDate);

CREATE VIEW vwPatientClosedCentres AS
SELECT IDNum,
       trim(CASE WHEN Okeyph = 0 THEN 'PH ' ELSE '' END || CASE WHEN okeyct = 0 THEN 'CT ' ELSE '' END
         || CASE WHEN okeyhs = 0 THEN 'HS ' ELSE '' END || CASE WHEN okeylab = 0 THEN 'LAB ' ELSE '' END
         || CASE WHEN okeynu = 0 THEN 'NU ' ELSE '' END || CASE WHEN okeypt = 0 THEN 'PT ' ELSE '' END
         || CASE WHEN okeycs = 0 THEN 'CS ' ELSE '' END || CASE WHEN okeyultra = 0 THEN 'US ' ELSE '' END
         || CASE WHEN okeyxray = 0 THEN 'XR ' ELSE '' END || CASE WHEN okeyau = 0 THEN 'AU ' ELSE '' END
         || CASE WHEN okeyrts = 0 THEN 'RTS' ELSE '' END) AS ClosedCentres
  FROM tbPatient;

CREATE TRIGGER trPatientCashBasisHistory AFTER UPDATE OF cashbasis ON tbPatient
WHEN NEW.cashbasis IS NOT OLD.cashbasis
BEGIN
    INSERT INTO tbPatientAccountHistory (IDNum, Kind, ChangeDate, CashBasis, ClosedCentres, CreditLine, Remarks)
    SELECT NEW.IDNum, 'B', datetime('now', 'localtime'), NEW.cashbasis, v.ClosedCentres, NEW.CreditLine, NEW.Remarks
      FROM vwPatientClosedCentres v WHERE v.IDNum = NEW.IDNum;
END;

CREATE TRIGGER trPatientCostCentreHistory
AFTER UPDATE OF Okeyph, okeyct, okeyhs, okeylab, okeynu, okeypt, okeycs, okeyultra, okeyxray, okeyau, okeyrts ON tbPatient
WHEN NEW.Okeyph IS NOT OLD.Okeyph OR NEW.okeyct IS NOT OLD.okeyct OR NEW.okeyhs IS NOT OLD.okeyhs
  OR NEW.okeylab IS NOT OLD.okeylab OR NEW.okeynu IS NOT OLD.okeynu OR NEW.okeypt IS NOT OLD.okeypt
  OR NEW.okeycs IS NOT OLD.okeycs OR NEW.okeyultra IS NOT OLD.okeyultra OR NEW.okeyxray IS NOT OLD.okeyxray
  OR NEW.okeyau IS NOT OLD.okeyau OR NEW.okeyrts IS NOT OLD.okeyrts
BEGIN
    INSERT INTO tbPatientAccountHistory (IDNum, Kind, ChangeDate, CashBasis, ClosedCentres, CreditLine, Remarks)
    SELECT NEW.IDNum, 'C', datetime('now', 'localtime'), NEW.cashbasis, v.ClosedCentres, NEW.CreditLine, NEW.Remarks
      FROM vwPatientClosedCentres v WHERE v.IDNum = NEW.IDNum;
END;

-- accounts: the patient's master-file status ('B' blocklisted).
ALTER TABLE tbMaster ADD COLUMN PatientStatus VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
