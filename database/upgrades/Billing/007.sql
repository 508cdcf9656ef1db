-- The kept balance stays within the money range: a line that would carry a stay's charges, credits
-- or balance beyond it is refused with the server's overflow error, in the writer's own statement, so
-- that nothing of it is written (the engine would otherwise carry the sum on as an inexact number).
DROP TRIGGER trBillBalanceLineAdded;
DROP TRIGGER trBillBalanceLineRemoved;
DROP TRIGGER trBillBalanceLineChanged;

CREATE TRIGGER trBillBalanceLineAdded AFTER INSERT ON tbBillDailyBill
BEGIN
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    VALUES (NEW.IDNum, NEW.PatientType, 1,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN 0 ELSE CAST(round(NEW.Amount * 10000) AS INTEGER) END,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN CAST(round(NEW.Amount * 10000) AS INTEGER) ELSE 0 END)
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;

CREATE TRIGGER trBillBalanceLineRemoved AFTER DELETE ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN 0 ELSE CAST(round(OLD.Amount * 10000) AS INTEGER) END,
           CreditUnits = CreditUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN CAST(round(OLD.Amount * 10000) AS INTEGER) ELSE 0 END
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
END;

CREATE TRIGGER trBillBalanceLineChanged AFTER UPDATE OF IDNum, PatientType, Amount, DrCr, Lgrp ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN 0 ELSE CAST(round(OLD.Amount * 10000) AS INTEGER) END,
           CreditUnits = CreditUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN CAST(round(OLD.Amount * 10000) AS INTEGER) ELSE 0 END
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    VALUES (NEW.IDNum, NEW.PatientType, 1,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN 0 ELSE CAST(round(NEW.Amount * 10000) AS INTEGER) END,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN CAST(round(NEW.Amount * 10000) AS INTEGER) ELSE 0 END)
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;
