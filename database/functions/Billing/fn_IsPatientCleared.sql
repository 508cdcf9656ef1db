-- @IDNum VARCHAR(15)
-- 1 when every one of the 25 departments has cleared the admission's discharge notice, else 0
-- (no notice: no value).
SELECT CASE WHEN IFNULL(XRClearDate, '') <> ''
   AND IFNULL(USClearDate, '') <> ''
   AND IFNULL(CTClearDate, '') <> ''
   AND IFNULL(PAClearDate, '') <> ''
   AND IFNULL(PTClearDate, '') <> ''
   AND IFNULL(LBClearDate, '') <> ''
   AND IFNULL(CSClearDate, '') <> ''
   AND IFNULL(DTClearDate, '') <> ''
   AND IFNULL(NUClearDate, '') <> ''
   AND IFNULL(CancerClearDate, '') <> ''
   AND IFNULL(ORClearDate, '') <> ''
   AND IFNULL(HSClearDate, '') <> ''
   AND IFNULL(NICClearDate, '') <> ''
   AND IFNULL(DRClearDate, '') <> ''
   AND IFNULL(AUClearDate, '') <> ''
   AND IFNULL(DIClearDate, '') <> ''
   AND IFNULL(PHClearDate, '') <> ''
   AND IFNULL(ICClearDate, '') <> ''
   AND IFNULL(ERClearDate, '') <> ''
   AND IFNULL(ELClearDate, '') <> ''
   AND IFNULL(MMClearDate, '') <> ''
   AND IFNULL(EYClearDate, '') <> ''
   AND IFNULL(RTClearDate, '') <> ''
   AND IFNULL(CCUClearDate, '') <> ''
   AND IFNULL(LRClearDate, '') <> ''
            THEN 1 ELSE 0 END
  FROM Station.tbNurseDischargeNotice
 WHERE IDNum = ?1
