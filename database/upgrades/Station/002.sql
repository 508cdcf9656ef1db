-- Discharge notices: the one definition of a pending discharge order (not revoked, its HBPS slip
-- not printed yet), read by the main window's poll and by the discharge-order queue.
CREATE VIEW vwPendingDischargeNotice AS
SELECT * FROM tbNurseDischargeNotice
 WHERE Status <> 'R' AND PrintingDate IS NULL;
CREATE INDEX ixDischargeNoticePrinting ON tbNurseDischargeNotice (PrintingDate, Status);
CREATE INDEX ixCommunicationPending ON tbNurseCommunicationFile (RecordStatus, RevenueID);
